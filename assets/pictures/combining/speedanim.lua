-- "On": the speed-up sound rises while the ring spreads three times round
-- the multiplier, then the sound stops and the ring fades away.
function DoAnim()
  frames{1}
end

function On()
  PlaySound()
  setAlpha(1)
  delay(45)
  loop(3, {1, 2, 3, 4, 5, 6})
  StopSound()
  fadeout(6)
  frames{6, 6, 6, 6, 6, 6}
end

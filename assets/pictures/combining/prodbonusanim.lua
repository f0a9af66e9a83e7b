-- "Play": the seal pops in, rocks, stays a moment and fades out.
function DoAnim()
  frames{4}
end

function Play()
  setAlpha(1)
  delay(40)
  frames{1, 2, 3, 4, 5, 6, 5, 6, 4}
  pause(1400)
  fadeout(8)
  frames{4, 4, 4, 4, 4, 4, 4, 4}
end

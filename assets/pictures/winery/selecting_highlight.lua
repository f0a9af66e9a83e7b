-- The glow breathes in and out for a good while after the blend changed,
-- then rests faintly until the player answers it.
function DoAnim()
  delay(90)
  loop(40, {1, 2, 3, 4, 5, 6, 6, 5, 4, 3, 2, 1})
  frames{1}
end

-- The grape comes onto the sign in a fade (In).
function In()
  setAlpha(0)
  delay(50)
  fadein(10)
  frames{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}
end

-- Weeds come up in three growths (On) and go in a fade once hoed (Off).
function On()
  setAlpha(1)
  delay(180)
  frames{1, 2, 3}
end

function Off()
  delay(40)
  fadeout(8)
  frames{3, 3, 3, 3, 3, 3, 3, 3}
end

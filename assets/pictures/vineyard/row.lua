-- A picture of a row that the row shows when it wants it (On: it fades in
-- over a third of a second) and hides again (Off: it fades out).
function On()
  delay(40)
  fadein(8)
  frames{1, 1, 1, 1, 1, 1, 1, 1}
end

function Off()
  delay(40)
  fadeout(8)
  frames{1, 1, 1, 1, 1, 1, 1, 1}
end

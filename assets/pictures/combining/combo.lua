-- A combo lamp lights up ("On") with a short flare and dims out ("Off").
function DoAnim()
  frames{1}
end

function On()
  delay(30)
  fadein(6)
  frames{1, 1, 1, 1, 1, 1}
end

function Off()
  delay(30)
  fadeout(6)
  frames{1, 1, 1, 1, 1, 1}
end

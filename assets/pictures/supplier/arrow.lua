-- A scroll arrow bobs gently toward where it scrolls, so that the player
-- sees there is more to see; under the pointer it stands still, lifted, and
-- once the player has used it, it rests.
function DoAnim()
  delay(90)
  while true do
    frames{1, 2, 3, 4, 3, 2}
  end
end

function Over()
  frames{4}
end

function Out()
  frames{3, 2, 1}
end

-- A stamp rests on its first frame; under the pointer it lifts and rocks
-- once ("Over") and stays lifted until the pointer leaves ("Out").
function DoAnim()
  frames{1}
end

function Over()
  delay(28)
  frames{2, 3, 4, 5, 6, 7, 5}
end

function Out()
  delay(28)
  frames{4, 3, 2, 1}
end

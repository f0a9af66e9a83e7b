-- A scroll arrow nudges once toward where the list goes on and rests;
-- under the pointer it lights up ("Over") until the pointer leaves ("Out").
function DoAnim()
  delay(70)
  frames{1, 2, 3, 2, 1}
end

function Over()
  frames{4}
end

function Out()
  frames{1}
end

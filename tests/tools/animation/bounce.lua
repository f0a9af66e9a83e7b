-- A grape that bounces twice, then rests on its first frame.
function DoAnim()
  delay(40)
  loop(2, {1, 2, 3, 4})
  frames{1}
end

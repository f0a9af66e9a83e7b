-- The journey runs until the map takes the traveller away on arrival
-- (about three seconds); the loop lasts well beyond that.
function DoAnim()
  delay(80)
  loop(60, {1, 2, 3, 4, 5, 6, 7, 8})
end

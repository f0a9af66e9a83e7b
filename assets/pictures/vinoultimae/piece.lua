-- A piece of the legendary bottle rests on its first frame. A piece the
-- player has just found appears out of nothing in a golden glow, a shine
-- runs across it twice, and it settles on its resting frame.
function DoAnim()
  setAlpha( 0 )
  delay( 70 )
  fadein( 5 )
  frames{ 2, 3, 4, 5, 6 }
  frames{ 5, 4, 3, 2 }
  delay( 55 )
  frames{ 3, 4, 5, 6, 5, 4, 3, 2 }
  frames{ 1 }
end

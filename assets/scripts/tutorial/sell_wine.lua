-- The tutorial's note. In the cellar: the sale cart.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 40, y = 360, label = "tut_note_sell_wine", picture = "bottles/chianti.png", scale = 0.22 }

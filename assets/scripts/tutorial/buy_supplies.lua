-- The tutorial's note. At the supplier: grapes and supplies.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 722, y = 110, label = "tut_note_buy_supplies", picture = "grapes/bunches/sangiovese.png", scale = 0.6 }

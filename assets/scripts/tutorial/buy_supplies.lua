-- The tutorial's note. At the supplier: grapes and supplies. It stands on
-- the shelves right of the cart, clear of the lists and the buttons.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 724, y = 236, label = "tut_note_buy_supplies", picture = "grapes/bunches/sangiovese.png", scale = 0.6 }

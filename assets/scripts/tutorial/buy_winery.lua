-- The tutorial's note. On the Italian scene: the winery on the hill is for sale.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 405, y = 46, label = "tut_note_buy_winery" }

-- The tutorial's note. At the supplier, when another chapter runs: back to
-- the country. It stands on the shelves right of the cart.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 724, y = 236, label = "tut_note_back_to_scene" }

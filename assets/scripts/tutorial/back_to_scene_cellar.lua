-- The tutorial's note. In the cellar, when another chapter runs: back to
-- the country. It stands on the vault's wall under the stock list, clear of
-- the lists, their headings and the cart's buttons.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 40, y = 360, label = "tut_note_back_to_scene" }

-- The tutorial's note. On another screen: back to the country.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 362, y = 46, label = "tut_note_back_to_scene" }

-- The tutorial's note. Abroad: back to Italy through the port.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 362, y = 46, label = "tut_note_go_to_italy" }

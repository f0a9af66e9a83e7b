-- The tutorial's note. Abroad: back to Italy through the port.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 340, y = 580, label = "tut_note_go_to_italy" }

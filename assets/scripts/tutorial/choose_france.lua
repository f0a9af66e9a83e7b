-- The tutorial's note. On the world map: the trip to France.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 620, y = 40, label = "tut_note_choose_france" }

-- The tutorial's note. On the world map: the trip to France.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 690, y = 190, label = "tut_note_choose_france" }

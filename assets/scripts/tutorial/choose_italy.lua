-- The tutorial's note. On the world map abroad: the trip to Italy.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 620, y = 40, label = "tut_note_choose_italy" }

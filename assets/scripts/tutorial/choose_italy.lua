-- The tutorial's note. On the world map abroad: the trip to Italy.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 690, y = 190, label = "tut_note_choose_italy" }

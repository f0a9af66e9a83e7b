-- The tutorial's note. On the world map in Italy: the lesson is here.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 690, y = 190, label = "tut_note_stay_in_italy" }

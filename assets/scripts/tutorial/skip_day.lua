-- The tutorial's note. Anywhere: skip a day on the goals tab.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 362, y = 390, label = "tut_note_skip_day", picture = "grapes/bunches/sangiovese.png", scale = 0.6 }

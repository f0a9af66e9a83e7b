-- The tutorial's note. On the production screen: the blend it bottles.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 440, y = 60, label = "tut_note_choose_blend", picture = "bottles/chianti.png", scale = 0.22 }

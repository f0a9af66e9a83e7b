-- The tutorial's note. On the scene: into the winery, to choose its blend.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 405, y = 46, label = "tut_note_enter_winery" }

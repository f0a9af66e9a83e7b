-- The tutorial's note. On the scene: to the cellar.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 40, y = 560, label = "tut_note_visit_cellar" }

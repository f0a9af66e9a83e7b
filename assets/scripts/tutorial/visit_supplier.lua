-- The tutorial's note. On the scene: to the supplier.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 405, y = 46, label = "tut_note_visit_supplier" }

-- The tutorial's note. On the scene: to the supplier.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 640, y = 560, label = "tut_note_visit_supplier" }

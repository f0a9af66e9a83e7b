-- The tutorial's note. On the scene: the winery lacks supplies for its blend.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 405, y = 46, label = "tut_note_need_supplies" }

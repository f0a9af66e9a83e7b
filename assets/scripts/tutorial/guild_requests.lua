-- The tutorial's note. In the guild: what its requests are.
dofile( "scripts/tutorial/note.lua" )
TutorialNote{ x = 60, y = 380, label = "tut_note_guild_requests" }

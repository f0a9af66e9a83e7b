-- The legendary wine is complete: how long the player took, and OK, which
-- ends the game and shows the credits on the title screen.
dofile( "assets/scripts/notice.lua" )
Notice{ image = "backgrounds/dialog.png", w = 480, h = 300, title = gDialogTable.title, body = gDialogTable.body,
	command = function() QuitToMainMenuCredits() end }

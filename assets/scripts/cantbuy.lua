-- The winery costs more than the player has: the price, and OK.
dofile( "assets/scripts/notice.lua" )
Notice{ image = "backgrounds/dialog.png", w = 480, h = 300, title = gDialogTable.title,
	body = getNomoneyText and ( "#" .. getNomoneyText() ) or "" }

-- The quantity award: six wineries owned, on its frame of barrels.
dofile( "assets/scripts/notice.lua" )
Notice{ image = "awards/quantityframe.png", w = 500, h = 380, title = "award_quantity_title",
	body = "award_quantity_body" }

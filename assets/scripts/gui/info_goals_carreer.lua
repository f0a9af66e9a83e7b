-- The goals page in a career: the pieces of the legendary wine found so far,
-- and the list of the tutorial's task and the accepted requests in the
-- middle of the page.
local kInk = Color( 59, 36, 24 )

MakeDialog{
	Text{ name = "vino_pieces", x = 790, y = 88, w = 212, h = 56, flags = kHAlignCenter + kVAlignCenter,
		label = "", font = { "fonts/cbox.mvec", 15, kInk } },
	Window{ name = "request_list_display", x = 200, y = 46, w = 420, h = 150 },
}

-- The goals page in free play: Giuseppe's advice on what to sell, and where.
local kInk = Color( 59, 36, 24 )

MakeDialog{
	Text{ name = "giuseppe_txt", x = 210, y = 58, w = 560, h = 136, flags = kHAlignLeft + kVAlignCenter,
		label = "", font = { "fonts/cbox.mvec", 18, kInk } },
}

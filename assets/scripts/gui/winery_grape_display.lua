-- The vineyard's card on the production screen, run with the info panel as
-- the current window: the grape the vineyard yields, its picture and the
-- grapes a day. The screen fills "grape_name", "grape_image" and
-- "grape_production".
local ink = Color( 59, 36, 24 )
local font = "fonts/cbox.mvec"

MakeDialog{
	Text{ name = "grape_title", x = 766, y = 112, w = 220, h = 30, flags = kHAlignCenter + kVAlignCenter,
		label = "winery_vineyard", font = { "fonts/temporarium.mvec", 24, ink } },
	Bitmap{ name = "grape_image", x = 776, y = 156, alpha = true },
	Text{ name = "grape_name", x = 846, y = 158, w = 150, h = 26, flags = kVAlignCenter, label = "#",
		font = { font, 19, ink } },
	Text{ name = "grape_production", x = 846, y = 188, w = 150, h = 24, flags = kVAlignCenter, label = "#",
		font = { font, 15, ink } },
}

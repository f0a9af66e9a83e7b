-- One grape kind of a blend's recipe: its picture (which shows the best
-- price seen for it when the mouse rests on it), how many one bottle needs
-- and its name. The program fills them in.
local kInk = Color( 59, 36, 24 )
local kClaret = Color( 123, 30, 58 )

MakeDialog{
	GrapeTooltipWindow{ name = "grape_tooltip", x = 0, y = 0,
		Bitmap{ name = "grape_image", alpha = true, x = 0, y = 0 },
	},
	Text{ name = "grape_qty", x = 44, y = 0, w = 30, h = 36, flags = kHAlignCenter + kVAlignCenter,
		label = "#", font = { "fonts/travelogue.mvec", 15, kClaret } },
	Text{ name = "grape_name", x = 74, y = 0, w = 74, h = 36, flags = kVAlignCenter,
		label = "#", font = { "fonts/cbox.mvec", 12, kInk } },
}

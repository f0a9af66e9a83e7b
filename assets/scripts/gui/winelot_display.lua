-- A lot of wine in a cell of the inventory's page, an 86 x 120 card: the
-- bottle with its best-price tooltip on the left, the bottles and the
-- class's stars beside it, the name at the foot.
local ink = Color( 59, 36, 24 )

MakeDialog{
	WineTooltipWindow{ name = "bottle_tooltip", x = 9, y = 5 },
	Text{ name = "lot_qty", x = 38, y = 14, w = 44, h = 26, flags = kHAlignCenter + kVAlignCenter, label = "#",
		font = { "fonts/temporarium.mvec", 17, ink } },
	Text{ name = "bottle_class", x = 34, y = 44, w = 52, h = 16, flags = kHAlignCenter + kVAlignCenter, label = "",
		font = { "fonts/wineclass.mvec", 9, ink } },
	Text{ name = "bottle_name", x = 4, y = 91, w = 78, h = 25, flags = kHAlignCenter + kVAlignCenter, label = "#",
		font = { "fonts/cbox.mvec", 10, ink } },
}

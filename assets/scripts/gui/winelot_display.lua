-- A lot of wine on the inventory's page: the bottle with its best-price
-- tooltip on the left of the frame, the bottles beside it, the name and
-- the class's stars at the foot.
local ink = Color( 59, 36, 24 )

MakeDialog{
	WineTooltipWindow{ name = "bottle_tooltip", x = 14, y = 8 },
	Text{ name = "lot_qty", x = 60, y = 56, w = 66, h = 28, flags = kHAlignLeft + kVAlignCenter, label = "#",
		font = { "fonts/temporarium.mvec", 22, ink } },
	Text{ name = "bottle_name", x = 6, y = 130, w = 120, h = 18, flags = kHAlignCenter + kVAlignCenter, label = "#",
		font = { "fonts/cbox.mvec", 13, ink } },
	Text{ name = "bottle_class", x = 6, y = 148, w = 120, h = 18, flags = kHAlignCenter + kVAlignCenter, label = "#",
		font = { "fonts/wineclass.mvec", 16, ink } },
}

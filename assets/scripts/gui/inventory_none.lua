-- The inventory's start page, in the compartment under the money: what the
-- two lists hold.
MakeDialog{
	Text{ name = "inventory_hint", x = 808, y = 90, w = 184, h = 108, flags = kHAlignCenter + kVAlignCenter,
		label = "inventory_hint", font = { "fonts/cbox.mvec", 14, Color( 59, 36, 24 ) } },
}

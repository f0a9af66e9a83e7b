-- The amount of a lot to sell, on its card in the cellar: a small sunken
-- box under the price holding a field of digits only. The cellar puts the
-- whole lot in it; a click on the card empties it for typing.
local ink = Color( 59, 36, 24 )

MakeDialog{
	Bitmap{ name = "amount_display", image = "gui/cellar/amount.png", alpha = true, x = 5, y = 180,
		NumberEdit{ name = "amount", x = 7, y = 4, w = 52, h = 22, length = 6, label = "",
			font = { "fonts/temporarium.mvec", 19, ink } },
	},
}

-- The rows of a winery's page, 70 wide: the item's picture inside its
-- best-price tooltip, its short name below and the stock's state at the
-- upper right (a tick; the program shows a warning instead when the stock
-- runs low or out). kind: "seed" or "supply", the parts' prefix;
-- tooltip: the tooltip's window type.
function IngredientRow( kind, tooltip )
	MakeDialog{
		tooltip{ name = kind .. "_tooltip", x = 6, y = 2,
			Bitmap{ name = kind .. "_image", alpha = true } },
		Text{ name = kind .. "_name", x = 0, y = 64, w = 70, h = 34, flags = kHAlignCenter + kVAlignTop, label = "#",
			font = { "fonts/cbox.mvec", 11, Color( 59, 36, 24 ) } },
		Bitmap{ name = "status", x = 48, y = 0, image = "gui/wineries/supplied.png", alpha = true },
	}
end

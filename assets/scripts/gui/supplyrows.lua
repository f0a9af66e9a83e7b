-- The rows of supplies and seeds, which the six row scripts lay out with
-- the row as the current window; the rows fill the texts and pictures.
local ink = Color( 59, 36, 24 )
local font = "fonts/cbox.mvec"
local centred = kHAlignCenter + kVAlignCenter

-- An offer of the supplier's stock list, a 136 x 196 card: the picture
-- inside its best-price tooltip (tooltip: the window type, x: where the
-- picture stands), the name, the unit price, the amount field (amount: its
-- name) and the add button.
function DealRow( t )
	MakeDialog{
		t.tooltip{ name = "lot_tooltip", x = t.x, y = 8 },
		Text{ name = "lot_name", x = 4, y = 104, w = 128, h = 22, flags = centred, label = "#", font = { font, 16, ink } },
		Text{ name = "lot_price", x = 4, y = 126, w = 128, h = 20, flags = centred, label = "#", font = { font, 13, ink } },
		Bitmap{ image = "gui/supplier/amount_field.png", alpha = true, x = 10, y = 156,
			TextEdit{ name = t.amount, x = 6, y = 2, w = 42, h = 24, length = 9, label = "1", flags = kVAlignCenter,
				font = { font, 16, ink } },
		},
		Button{ name = "add_button", x = 62, y = 153,
			graphics = { "gui/supplier/add_normal.png", "gui/supplier/add_pressed.png", "gui/supplier/add_hover.png" },
			Text{ name = "add_label", w = 68, h = 34, flags = kPushButtonAlignment, label = "supplier_add",
				font = { font, 15, ink } },
		},
	}
end

-- An entry of the supplier's cart, a 164 x 126 card: the picture on the
-- left (x: where it stands), the quantity and the round button that
-- returns the entry (button: its name) on the right, the name below.
function SoldRow( t )
	MakeDialog{
		Bitmap{ name = "lot_image", x = t.x, y = 6, alpha = true },
		Text{ name = "lot_qty", x = 104, y = 12, w = 54, h = 30, flags = centred, label = "#",
			font = { "fonts/temporarium.mvec", 22, ink } },
		Button{ name = t.button, x = 113, y = 54,
			graphics = { "gui/supplier/return_up.png", "gui/supplier/return_down.png", "gui/supplier/return_over.png" },
			sound = "audio/sfx/buttons/default_click.ogg" },
		Text{ name = "lot_name", x = 6, y = 98, w = 152, h = 20, flags = centred, label = "#", font = { font, 14, ink } },
	}
end

-- A supply or a seed in a cell of the inventory tab, an 86 x 118 card: the
-- picture inside its best-price tooltip (tooltip: the window type, y: where
-- the picture stands), the quantity at its lower right, the short name
-- below.
function LotRow( t )
	MakeDialog{
		t.tooltip{ name = "lot_tooltip", x = 11, y = t.y },
		Text{ name = "lot_qty", x = 26, y = 70, w = 54, h = 20, flags = kHAlignRight + kVAlignCenter, label = "#",
			font = { font, 15, ink } },
		Text{ name = "lot_name", x = 3, y = 90, w = 80, h = 22, flags = centred, label = "#", font = { font, 12, ink } },
	}
end

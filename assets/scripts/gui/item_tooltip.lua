-- An item's tooltip on its note ("gui/main/bestprice.png", 176 x 84): the
-- item's name, its best price with the stamp of the country where it was
-- seen, and the stock. The program fills the texts and the stamp.
local ink = Color( 59, 36, 24 )
local font = "fonts/cbox.mvec"

MakeDialog{
	Text{ name = "item_name", x = 12, y = 10, w = 152, h = 22, flags = kHAlignCenter + kVAlignCenter, label = "#",
		font = { font, 16, ink } },
	Text{ name = "best_price", x = 14, y = 32, w = 100, h = 20, flags = kVAlignCenter, label = "#", font = { font, 13, ink } },
	Text{ name = "in_stock", x = 14, y = 52, w = 100, h = 20, flags = kVAlignCenter, label = "#", font = { font, 13, ink } },
	Bitmap{ name = "location_image", x = 114, y = 30, alpha = true },
}

-- The supplier's buttons, run with the shop as the current window: the
-- round button that leaves (top right, under the menu's bar), "Remove all"
-- under the cart and "Buy" on the right, above the crates, each with the picture
-- that stands in its place while the cart is empty, and the four bobbing
-- arrows at the ends of the two lists' sliders. The shop shows, hides and
-- animates them by their names.
local ink = Color( 59, 36, 24 )
local grey = Color( 120, 110, 100 )
local font = "fonts/cbox.mvec"
local plaque = { "gui/buttons/normal.png", "gui/buttons/pressed.png", "gui/buttons/hover.png" }

local function CartButton( name, label, x, y )
	return Button{ name = name, x = x, y = y, graphics = plaque, sound = "audio/sfx/buttons/default_click.ogg",
		Text{ name = name .. "_label", w = 140, h = 44, flags = kPushButtonAlignment, label = label,
			font = { font, 19, ink } },
	}
end

local function Disabled( name, label, x, y )
	return Bitmap{ name = name .. "_disabled", image = "gui/buttons/disabled.png", alpha = true, x = x, y = y,
		Text{ w = 140, h = 44, flags = kHAlignCenter + kVAlignCenter, label = label, font = { font, 19, grey } },
	}
end

local function Arrow( name, direction, x, y )
	return SpriteButton{ name = name, x = x, y = y, animation = "gui/supplier/arrow_" .. direction }
end

MakeDialog{
	Button{ name = "close", x = 966, y = 32,
		graphics = { "gui/memberguild/close_up.png", "gui/memberguild/close_down.png",
			"gui/memberguild/close_over.png" },
		sound = "audio/sfx/buttons/default_close.ogg" },
	Disabled( "remove_all", "supplier_remove_all", 578, 486 ),
	CartButton( "remove_all", "supplier_remove_all", 578, 486 ),
	Disabled( "buy_cart", "supplier_buy", 820, 452 ),
	CartButton( "buy_cart", "supplier_buy", 820, 452 ),
	Arrow( "scroll_stock_up", "up", 472, 72 ),
	Arrow( "scroll_stock_down", "down", 472, 470 ),
	Arrow( "scroll_cart_up", "up", 716, 72 ),
	Arrow( "scroll_cart_down", "down", 716, 398 ),
}

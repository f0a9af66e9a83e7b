-- The cellar's headings and buttons, laid on the cellar's vault: the stock
-- list's heading on its panel's band, the cart's above its panel, the
-- total's label, the round button that leaves (top right, under the menu's
-- bar), "Put back" and "Sell" under the cart with their disabled plaques
-- in the same places, and the four arrows at the ends of the lists' scroll
-- bars, which the cellar shows only where a list goes on. Every press goes
-- up to the cellar.
local ink = Color( 59, 36, 24 )
local greyed = Color( 226, 218, 204 )
local font = "fonts/cbox.mvec"
local plaqueShadow = "gui/cellar/plaque_shadow.png"

local function CartButton( name, face, label, x )
	return ShadowedButton{ name = name, x = x, y = 494, face = face, shadow = plaqueShadow, displacement = 2,
		mylabel = GetString( label ), sound = "audio/sfx/buttons/default_click.ogg" }
end

-- The plaque shown in the button's place while the cart is empty.
local function Disabled( name, image, label, x )
	return Bitmap{ name = name, image = image, alpha = true, x = x, y = 494,
		Text{ x = 0, y = 0, w = 150, h = 46, flags = kHAlignCenter + kVAlignCenter, label = label,
			font = { font, 20, greyed } },
	}
end

local function Arrow( name, animation, x, y )
	return SpriteButton{ name = name, animation = animation, x = x, y = y }
end

MakeDialog{
	Text{ name = "stock_title", x = 40, y = 59, w = 550, h = 22, flags = kHAlignCenter + kVAlignCenter,
		label = "cellar_stock_title", font = { "fonts/temporarium.mvec", 18, ink } },
	Text{ name = "cart_title", x = 630, y = 26, w = 290, h = 26, flags = kHAlignCenter + kVAlignCenter,
		label = "cellar_cart_title", font = { "fonts/temporarium.mvec", 24, ink } },
	Text{ name = "total_label", x = 660, y = 442, w = 80, h = 34, flags = kHAlignLeft + kVAlignCenter,
		label = "cellar_total", font = { font, 20, ink } },
	Disabled( "remove_all_disabled", "gui/cellar/remove_all_disabled.png", "cellar_remove_all", 615 ),
	Disabled( "buy_cart_disabled", "gui/cellar/sell_disabled.png", "cellar_sell", 775 ),
	CartButton( "remove_all", "gui/cellar/remove_all.png", "cellar_remove_all", 615 ),
	CartButton( "sell_cart", "gui/cellar/sell.png", "cellar_sell", 775 ),
	Arrow( "scroll_left", "gui/cellar/arrow_left", 20, 306 ),
	Arrow( "scroll_right", "gui/cellar/arrow_right", 590, 306 ),
	Arrow( "scroll_up", "gui/cellar/arrow_up", 872, 82 ),
	Arrow( "scroll_down", "gui/cellar/arrow_down", 872, 406 ),
	Button{ name = "close", x = 962, y = 34,
		graphics = { "gui/memberguild/close_up.png", "gui/memberguild/close_down.png",
			"gui/memberguild/close_over.png" },
		sound = "audio/sfx/buttons/default_close.ogg" },
}

-- Leaving the cellar with wine in the cart: sell it and go (Return), or put
-- it back and go (Escape). Either way the cart is emptied first, so that
-- the cellar lets the player leave.
local ink = Color( 59, 36, 24 )

local function Answer( name, x, label, default, action )
	return ShadowedButton{ name = name, close = true, default = default, cancel = not default, x = x, y = 214,
		face = "buttons/stdok.png", shadow = "buttons/stddone_shadow.png", displacement = 2,
		mylabel = GetString( label ), sound = "audio/sfx/buttons/default_close.ogg",
		command = function()
			action()
			CloseCellarWindow()
		end,
	}
end

MakeDialog{
	Bitmap{ name = "panel", image = "backgrounds/dialog.png", alpha = true, x = kCenter, y = kCenter,
		Text{ name = "title", x = 40, y = 34, w = 400, h = 40, flags = kHAlignCenter + kVAlignCenter,
			label = "quitcellar_title", font = { "fonts/temporarium.mvec", 28, ink } },
		Text{ name = "body", x = 50, y = 92, w = 380, h = 100, flags = kHAlignCenter,
			label = "quitcellar_body", font = { "fonts/cbox.mvec", 18, ink } },
		Answer( "sell", 90, "quitcellar_sell", true, SellCart ),
		Answer( "clear", 270, "quitcellar_clear", false, ClearCart ),
	},
}

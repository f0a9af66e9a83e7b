-- Leaving the supplier with a cart that is not bought: buy it and leave,
-- leave it behind, or stay. Run by the shop, which lends the dialog its
-- "BuyCart", "ClearCart" and "CloseSupplierWindow"; the cart must be empty
-- before the shop closes. Every answer closes the dialog; Return buys,
-- Escape stays.
local ink = Color( 59, 36, 24 )

local function Leave( emptyCart )
	emptyCart()
	CloseSupplierWindow()
end

local function Answer( name, x, label, command, default, cancel )
	return ShadowedButton{ name = name, default = default, cancel = cancel, close = true, x = x, y = 224,
		face = "buttons/stdok.png", shadow = "buttons/stddone_shadow.png", displacement = 2,
		mylabel = GetString( label ), sound = "audio/sfx/buttons/default_close.ogg", command = command,
	}
end

if PlayPopupSound then
	PlayPopupSound()
end

MakeDialog{
	Bitmap{ name = "panel", image = "backgrounds/dialog.png", alpha = true, x = kCenter, y = kCenter,
		Text{ name = "title", x = 40, y = 34, w = 400, h = 40, flags = kHAlignCenter + kVAlignCenter,
			label = "supplier_leave_title", font = { "fonts/temporarium.mvec", 28, ink } },
		Text{ name = "body", x = 50, y = 92, w = 380, h = 110, flags = kHAlignCenter,
			label = "supplier_leave_body", font = { "fonts/cbox.mvec", 18, ink } },
		Answer( "buy_and_leave", 34, "supplier_leave_buy", function() Leave( BuyCart ) end, true, false ),
		Answer( "leave", 180, "supplier_leave_clear", function() Leave( ClearCart ) end, false, false ),
		Answer( "stay", 326, "supplier_leave_stay", nil, false, true ),
	},
}

-- A question on the parchment panel in the middle of the screen: the title
-- and the text of gDialogTable (string-table labels) and two answers on
-- wooden plaques. The dialog returns "yes" or "no"; Return answers yes,
-- Escape no.
local ink = Color( 59, 36, 24 )

local function Answer( name, x, label, default )
	return ShadowedButton{ name = name, close = true, default = default, cancel = not default, x = x, y = 214,
		face = "buttons/stdok.png", shadow = "buttons/stddone_shadow.png", displacement = 2,
		mylabel = GetString( label ), sound = "audio/sfx/buttons/default_close.ogg",
	}
end

MakeDialog{
	Bitmap{ name = "panel", image = "backgrounds/dialog.png", alpha = true, x = kCenter, y = kCenter,
		Text{ name = "title", x = 40, y = 34, w = 400, h = 40, flags = kHAlignCenter + kVAlignCenter,
			label = gDialogTable.title, font = { "fonts/temporarium.mvec", 28, ink } },
		Text{ name = "body", x = 50, y = 92, w = 380, h = 100, flags = kHAlignCenter,
			label = gDialogTable.body, font = { "fonts/cbox.mvec", 18, ink } },
		Answer( "yes", 90, gDialogTable.yes or "dialog_ok", true ),
		Answer( "no", 270, gDialogTable.no or "dialog_cancel", false ),
	},
}

-- A message on the parchment panel in the middle of the screen: the title
-- and the text of gDialogTable (string-table labels) and one OK button,
-- which Return and Escape press as well. The dialog returns "ok"; when
-- gDialogTable.action is a function, confirming runs it (a get-ready
-- message starts its game so).
local ink = Color( 59, 36, 24 )
local action = nil
if type( gDialogTable.action ) == "function" then
	action = gDialogTable.action
end

MakeDialog{
	Bitmap{ name = "panel", image = "backgrounds/dialog.png", alpha = true, x = kCenter, y = kCenter,
		Text{ name = "title", x = 40, y = 34, w = 400, h = 40, flags = kHAlignCenter + kVAlignCenter,
			label = gDialogTable.title, font = { "fonts/temporarium.mvec", 28, ink } },
		Text{ name = "body", x = 50, y = 92, w = 380, h = 100, flags = kHAlignCenter,
			label = gDialogTable.body, font = { "fonts/cbox.mvec", 18, ink } },
		ShadowedButton{ name = "ok", close = true, default = true, cancel = true, x = 180, y = 214,
			face = "buttons/stdok.png", shadow = "buttons/stddone_shadow.png", displacement = 2,
			mylabel = GetString( gDialogTable.ok or "dialog_ok" ), sound = "audio/sfx/buttons/default_close.ogg",
			command = action,
		},
	},
}

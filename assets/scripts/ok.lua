-- A message on the parchment panel in the middle of the screen: the title
-- and the text of gDialogTable (string-table labels) and one OK button,
-- which Return and Escape press as well. The dialog returns "ok".
local ink = Color( 59, 36, 24 )

MakeDialog{
	Bitmap{ name = "panel", image = "backgrounds/dialog.png", alpha = true, x = kCenter, y = kCenter,
		Text{ name = "title", x = 40, y = 34, w = 400, h = 40, flags = kHAlignCenter + kVAlignCenter,
			label = gDialogTable.title, font = { "fonts/temporarium.mvec", 28, ink } },
		Text{ name = "body", x = 50, y = 92, w = 380, h = 100, flags = kHAlignCenter,
			label = gDialogTable.body, font = { "fonts/cbox.mvec", 18, ink } },
		Button{ name = "ok", close = true, default = true, cancel = true, x = 153, y = 214,
			graphics = { "buttons/stdok.png", "buttons/stdok_down.png", "buttons/stdok_over.png" },
			sound = "audio/sfx/buttons/default_close.ogg",
			Text{ name = "ok_label", x = 30, w = 114, h = 46, flags = kPushButtonAlignment,
				label = gDialogTable.ok or "dialog_ok", font = { "fonts/cbox.mvec", 19, ink } },
		},
	},
}

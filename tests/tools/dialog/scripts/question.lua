-- The question dialog: a parchment panel in the middle of the screen with
-- the title and the text of gDialogTable (string-table labels) and an OK
-- button that closes it, also with Return.
local ink = Color( 59, 36, 24 )

MakeDialog{
	Bitmap{ name = "panel", image = "gui/dialog/panel.png", alpha = true, x = kCenter, y = kCenter,
		Text{ name = "title", x = 30, y = 36, w = 360, h = 32, flags = kHAlignCenter,
			label = gDialogTable.title, font = { "__DEFAULT", 24, ink } },
		Text{ name = "body", x = 44, y = 84, w = 332, h = 80, flags = kHAlignCenter,
			label = gDialogTable.body, font = { "__DEFAULT", 16, ink } },
		Button{ name = "ok", close = true, default = true, x = kCenter, y = 184,
			graphics = { "gui/buttons/normal.png", "gui/buttons/pressed.png", "gui/buttons/hover.png" },
			Text{ name = "label", w = 140, h = 42, flags = kPushButtonAlignment, label = "OK",
				font = { "__DEFAULT", 18, ink } },
		},
	},
}

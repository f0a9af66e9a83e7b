-- A wine's facts from the blends book: the blend's bottle beside its name
-- and a few words about the wine (gDialogTable.title is the blend, body its
-- facts, both string-table labels), with one OK button that Return and
-- Escape press as well.
local ink = Color( 59, 36, 24 )

MakeDialog{
	Bitmap{ name = "panel", image = "gui/dialog/facts.png", alpha = true, x = kCenter, y = kCenter,
		Bitmap{ name = "facts_bottle", image = "bottles/" .. gDialogTable.title .. ".png", alpha = true,
			scale = 0.5, x = 40, y = 44 },
		Text{ name = "title", x = 150, y = 40, w = 380, h = 44, flags = kHAlignCenter + kVAlignCenter,
			label = gDialogTable.title, font = { "fonts/temporarium.mvec", 30, ink } },
		Text{ name = "body", x = 150, y = 96, w = 380, h = 190, flags = kHAlignLeft,
			label = gDialogTable.body, font = { "fonts/cbox.mvec", 16, ink } },
		ShadowedButton{ name = "ok", close = true, default = true, cancel = true, x = 220, y = 300,
			face = "buttons/stdok.png", shadow = "buttons/stddone_shadow.png", displacement = 2,
			mylabel = GetString( "dialog_ok" ), sound = "audio/sfx/buttons/default_close.ogg",
		},
	},
}

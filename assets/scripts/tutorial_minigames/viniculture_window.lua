-- The vineyard tutorial's note, run with the game as the current window: a
-- parchment on the right of the rows whose text the lesson changes, and a
-- Next plaque that the lesson waits for (it sets gTutorialNext).
local ink = Color( 59, 36, 24 )

MakeDialog{
	Window{ name = "tutorial_minigame1", x = 654, y = 300, fit = true,
		Bitmap{ name = "tutorial_minigame1_bg", image = "gui/tutorial/bg_tooltip.png", alpha = true },
		Text{ name = "tutorial_minigame1_text", x = 24, y = 12, w = 256, h = 80,
			flags = kHAlignLeft + kVAlignCenter, label = "#", font = { "fonts/cbox.mvec", 16, ink } },
		ShadowedButton{ name = "tutorial_next", x = 160, y = 92,
			face = "buttons/stdok.png", shadow = "buttons/stddone_shadow.png", displacement = 2,
			mylabel = GetString( "tutorial_next" ), sound = "audio/sfx/buttons/default_click.ogg",
			command = function() gTutorialNext = true end,
		},
	},
}

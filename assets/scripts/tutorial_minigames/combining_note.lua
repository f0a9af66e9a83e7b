-- A note of the press's lesson over the production sign, run on the game's
-- window: the text of the label in gCombiningNote on a parchment panel.
local ink = Color( 59, 36, 24 )
MakeDialog{
	Window{ name = "tutorial_minigame3", x = 716, y = 206, w = 300, h = 260,
		Bitmap{ name = "note_panel", image = "minigame3/tutorial_note.png", alpha = true, x = 0, y = 0,
			Text{ name = "note_text", x = 26, y = 26, w = 248, h = 204, flags = kHAlignCenter + kVAlignCenter,
				label = gCombiningNote, font = { "fonts/cbox.mvec", 17, ink } },
		},
	},
}

-- The selecting tutorial's note on the side board: a parchment with the
-- advice, in the window "tutorial_minigame2" that the game empties when the
-- tutorial is over. The tutorial writes each advice into its text.
local ink = Color( 59, 36, 24 )
MakeDialog{
	Window{ name = "tutorial_minigame2", x = 784, y = 206, w = 232, h = 236,
		Bitmap{ name = "tutorial_minigame2_note", image = "minigame2/tutorial_note.png", alpha = true,
			Text{ name = "tutorial_minigame2_text", x = 18, y = 18, w = 196, h = 200,
				flags = kHAlignCenter + kVAlignCenter, label = "", font = { "fonts/cbox.mvec", 17, ink } },
		},
	},
}

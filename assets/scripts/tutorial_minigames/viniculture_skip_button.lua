-- The vineyard tutorial's way out, run with the game as the current window:
-- a plaque on the board that skips the lesson and starts the round.
local cream = Color( 255, 247, 224 )

MakeDialog{
	Button{ name = "skip_tutorial", x = 14, y = 718,
		graphics = { "minigame1/button_exit.png", "minigame1/button_exit_down.png",
			"minigame1/button_exit_over.png" },
		sound = "audio/sfx/buttons/default_click.ogg",
		Text{ name = "skip_tutorial_label", w = 84, h = 36, flags = kPushButtonAlignment,
			label = "tutorial_skip", font = { "fonts/cbox.mvec", 22, cream } },
	},
}

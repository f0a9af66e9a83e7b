-- The press's lesson can be skipped: the button, run on the game's window,
-- posts "skip_tutorial", which the game passes to its board.
MakeDialog{
	ShadowedButton{ name = "skip_tutorial", x = 744, y = 150,
		face = "minigame3/button_skip.png", displacement = 2,
		mylabel = GetString( "combining_skip_tutorial" ), sound = "audio/sfx/buttons/default_click.ogg",
	},
}

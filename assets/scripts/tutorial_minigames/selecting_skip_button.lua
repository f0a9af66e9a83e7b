-- The selecting tutorial's skip button, below the sorting table: the game
-- ends the tutorial when it is pressed.
MakeDialog{
	ShadowedButton{ name = "skip_tutorial", x = 100, y = 708,
		face = "buttons/change_blend.png", shadow = "buttons/change_blend_shadow.png", displacement = 2,
		mylabel = GetString( "selecting_skip" ), sound = "audio/sfx/buttons/default_click.ogg",
	},
}

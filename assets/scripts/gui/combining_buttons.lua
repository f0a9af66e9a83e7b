-- The press's button, run on the combining game's window: "Next line"
-- drops the next line at once, for 1.3 seconds of the minute. The board
-- shows it only while it waits for the next line.
MakeDialog{
	ShadowedButton{ name = "skipLine", x = 744, y = 150,
		face = "minigame3/button_skip.png", displacement = 2,
		mylabel = GetString( "combining_skip_line" ), sound = "audio/sfx/buttons/default_click.ogg",
		command = function()
			if type( SkipGrapeLine ) == "function" then
				SkipGrapeLine()
			end
		end,
	},
}

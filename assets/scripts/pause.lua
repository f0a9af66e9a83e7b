-- The pause of a mini-game, opened by the game over its frozen play: back
-- to the game, or back to the winery without a result. Each button closes
-- the dialog and then calls the game's global: "Resume" (the game's music
-- plays on) or "QuitToWinery" (the game ends and reports no result).
-- Return resumes. Escape does not: the key that paused the game types its
-- character after the dialog has opened, and would close it at once.
local ink = Color( 59, 36, 24 )

local function Call( name )
	return function()
		if type( _G[name] ) == "function" then
			_G[name]()
		end
	end
end

local function Choice( name, x, label, command, default )
	return ShadowedButton{ name = name, close = true, default = default, x = x, y = 214,
		face = "buttons/stdok.png", shadow = "buttons/stddone_shadow.png", displacement = 2,
		mylabel = GetString( label ), sound = "audio/sfx/buttons/default_close.ogg",
		command = command,
	}
end

MakeDialog{
	Bitmap{ name = "pause_panel", image = "backgrounds/dialog.png", alpha = true, x = kCenter, y = kCenter,
		Text{ name = "title", x = 40, y = 34, w = 400, h = 40, flags = kHAlignCenter + kVAlignCenter,
			label = "pause_title", font = { "fonts/temporarium.mvec", 28, ink } },
		Text{ name = "body", x = 50, y = 92, w = 380, h = 100, flags = kHAlignCenter,
			label = "pause_body", font = { "fonts/cbox.mvec", 18, ink } },
		Choice( "pause_resume", 90, "pause_resume", Call( "Resume" ), true ),
		Choice( "pause_quit", 270, "pause_quit", Call( "QuitToWinery" ), false ),
	},
}

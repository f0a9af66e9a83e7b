-- The vineyard's buttons, run with the game as the current window: the five
-- tools on the rack across the top (each press puts its tool on the
-- pointer) and the pause plaque at the foot of the screen, which the game
-- moves when the board is full.
local cream = Color( 255, 247, 224 )
local queued = "audio/sfx/minigame_vineyard/need_queued.ogg"

local function Tool( name, x )
	local picture = "minigame1/tools/" .. name
	if name == "trim" then
		picture = "minigame1/tools/scissors"
	end
	return Button{ name = name, x = x, y = 27,
		graphics = { picture .. ".png", picture .. "_down.png", picture .. "_over.png" },
		sound = queued,
	}
end

MakeDialog{
	Tool( "water", 370 ),
	Tool( "grapeseeds", 490 ),
	Tool( "fertilizer", 630 ),
	Tool( "trim", 750 ),
	Tool( "hoe", 890 ),
	Button{ name = "abandon_viniculture", x = 924, y = 718,
		graphics = { "minigame1/button_exit.png", "minigame1/button_exit_down.png",
			"minigame1/button_exit_over.png" },
		sound = "audio/sfx/buttons/default_click.ogg",
		Text{ name = "abandon_viniculture_label", w = 84, h = 36, flags = kPushButtonAlignment,
			label = "#" .. GetString( "outline_darkmusk", GetString( "pause" ) ), font = { "fonts/cbox.mvec", 22, cream } },
	},
}

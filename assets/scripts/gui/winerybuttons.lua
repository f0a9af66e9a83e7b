-- The production screen's buttons, run with its info panel as the current
-- window: the three kinds of work on the workbench (the vineyard, the grape
-- selection, the press), "Change blend" under the bottle and the round way
-- out in the top right corner. The screen hides the work it does not offer.
local cream = Color( 255, 247, 224 )

local function Work( name, picture, x )
	return Button{ name = name, x = x, y = 372,
		graphics = { "gui/winery/" .. picture .. "_up.png", "gui/winery/" .. picture .. "_down.png",
			"gui/winery/" .. picture .. "_over.png" },
		sound = "audio/sfx/buttons/default_close.ogg",
	}
end

-- The work's name on the panelling under the bench.
local function Caption( name, x, label )
	return Text{ name = name .. "_label", x = x - 14, y = 498, w = 148, h = 22, flags = kPushButtonAlignment,
		label = label, font = { "fonts/cbox.mvec", 15, cream } }
end

MakeDialog{
	Work( "viniculturing", "vineyard", 326 ),
	Work( "selecting", "selecting", 462 ),
	Work( "combining", "press", 598 ),
	Caption( "viniculturing", 326, "winery_tend_vineyard" ),
	Caption( "selecting", 462, "winery_select_grapes" ),
	Caption( "combining", 598, "winery_combine_grapes" ),
	ShadowedButton{ name = "change_blend", x = 99, y = 410,
		face = "buttons/change_blend.png", shadow = "buttons/change_blend_shadow.png", displacement = 2,
		mylabel = GetString( "winery_change_blend" ), sound = "audio/sfx/buttons/default_close.ogg" },
	Button{ name = "close", x = 962, y = 34,
		graphics = { "gui/memberguild/close_up.png", "gui/memberguild/close_down.png",
			"gui/memberguild/close_over.png" },
		sound = "audio/sfx/buttons/default_close.ogg" },
}

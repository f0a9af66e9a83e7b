-- The tab bar's four buttons in a row along its top: goals, blends,
-- inventory and wineries, each a wooden tab with its sign and its name.
local kCream = Color( 255, 247, 224 )

local function Tab( name, index )
	return Button{ name = name, x = 20 + 160 * index, y = 0,
		graphics = { "gui/main/tab_" .. name .. "_normal.png", "gui/main/tab_" .. name .. "_pressed.png",
			"gui/main/tab_" .. name .. "_hover.png" },
		sound = "audio/sfx/buttons/default_click.ogg",
		Text{ name = name .. "_label", x = 38, y = 2, w = 108, h = 34, flags = kHAlignCenter + kVAlignCenter,
			label = "tab_" .. name, font = { "fonts/cbox.mvec", 16, kCream } },
	}
end

MakeDialog{
	Tab( "goals", 0 ),
	Tab( "blends", 1 ),
	Tab( "inventory", 2 ),
	Tab( "wineries", 3 ),
}

-- The world map's own button, run with the map as the current window: the
-- plaque in the bottom-right corner that closes the map and goes back to
-- the country. The map finds it by its name, "close"; the map takes it away
-- when the player has to choose a destination.
local ink = Color( 59, 36, 24 )

MakeDialog{
	Button{ name = "close", x = 868, y = 710,
		graphics = { "gui/buttons/normal.png", "gui/buttons/pressed.png", "gui/buttons/hover.png" },
		sound = "audio/sfx/buttons/default_close.ogg",
		Text{ name = "close_label", w = 140, h = 44, flags = kPushButtonAlignment, label = "worldmap_back",
			font = { "fonts/cbox.mvec", 19, ink } },
	},
}

-- The status bar's buttons at its right end: the round help button and the
-- menu plaque. The bar answers both itself.
local kInk = Color( 59, 36, 24 )

MakeDialog{
	Button{ name = "help_button", x = 888, y = 1,
		graphics = { "gui/main/help_normal.png", "gui/main/help_pressed.png", "gui/main/help_hover.png" },
		sound = "audio/sfx/buttons/default_click.ogg",
	},
	Button{ name = "main_menu", x = 920, y = 1,
		graphics = { "gui/main/menu_normal.png", "gui/main/menu_pressed.png", "gui/main/menu_hover.png" },
		sound = "audio/sfx/buttons/default_click.ogg",
		Text{ name = "main_menu_label", w = 96, h = 25, flags = kPushButtonAlignment, label = "hud_menu",
			font = { "fonts/cbox.mvec", 15, kInk } },
	},
}

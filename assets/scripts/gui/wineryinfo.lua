-- A winery's page on the wineries tab: its name, its bottle with the
-- blend's name, class and bottles a day on the left; what one bottle
-- takes, a row per grape and supply that the program puts into
-- "supplies"; in the compartment under the money the vineyard's grape and
-- its grapes a day, and the way back to the list of wineries.
local kInk = Color( 59, 36, 24 )
local kClaret = Color( 123, 30, 58 )
local kFont = "fonts/cbox.mvec"
local kLeft = kHAlignLeft + kVAlignCenter
local kCentred = kHAlignCenter + kVAlignCenter

MakeDialog{
	Text{ name = "wineries_tab_label", x = 538, y = 6, w = 106, h = 32, flags = kCentred,
		label = "tab_wineries", font = { kFont, 16, kInk } },
	Text{ name = "winery_name", x = 28, y = 50, w = 250, h = 30, flags = kLeft, label = "#",
		font = { "fonts/temporarium.mvec", 20, kClaret } },
	Window{ name = "bottle_image", x = 30, y = 76, w = 40, h = 120 },
	Text{ name = "blend_name", x = 80, y = 86, w = 150, h = 40, flags = kLeft, label = "noproduction",
		font = { kFont, 16, kInk } },
	Text{ name = "blend_quality", x = 80, y = 126, w = 120, h = 20, flags = kLeft, label = "",
		font = { "fonts/wineclass.mvec", 15, kInk } },
	Text{ name = "blend_quantity", x = 80, y = 150, w = 44, h = 40, flags = kLeft, label = "0",
		font = { "fonts/travelogue.mvec", 28, kClaret } },
	Text{ name = "txt_bottles", x = 126, y = 152, w = 104, h = 36, flags = kLeft, label = "wineries_bottles",
		font = { kFont, 13, kInk } },
	Text{ name = "txt_needed", x = 236, y = 50, w = 530, h = 28, flags = kCentred, label = "",
		font = { "fonts/temporarium.mvec", 17, kInk } },
	Window{ name = "supplies", x = 236, y = 84, w = 536, h = 112 },
	Bitmap{ name = "grape_image", x = 806, y = 92, alpha = true },
	Text{ name = "grape_name", x = 872, y = 92, w = 136, h = 28, flags = kLeft, label = "#",
		font = { kFont, 16, kInk } },
	Text{ name = "grape_production", x = 872, y = 122, w = 136, h = 26, flags = kLeft, label = "#",
		font = { kFont, 13, kInk } },
	Button{ name = "back", x = 826, y = 160,
		graphics = { "gui/blends/plaque_normal.png", "gui/blends/plaque_pressed.png", "gui/blends/plaque_hover.png" },
		sound = "audio/sfx/buttons/default_click.ogg",
		Text{ name = "back_label", w = 160, h = 36, flags = kPushButtonAlignment, label = "wineries_back",
			font = { kFont, 15, kInk } },
	},
}

-- The in-game menu, opened by the status bar's menu button: back to the
-- game, the options, the winery's logo, the help book at the page of the
-- screen shown, or save and return to the title screen.
local kInk = Color( 59, 36, 24 )

local function Entry( name, y, label, command, close )
	return Button{ name = name, x = 110, y = y, close = close, cancel = close,
		graphics = { "gui/mainmenu/button_normal.png", "gui/mainmenu/button_pressed.png",
			"gui/mainmenu/button_hover.png" },
		sound = "audio/sfx/buttons/default_click.ogg", command = command,
		Text{ name = name .. "_label", w = 260, h = 52, flags = kPushButtonAlignment, label = label,
			font = { "fonts/cbox.mvec", 20, kInk } },
	}
end

MakeDialog{
	Bitmap{ name = "ingame_menu", image = "backgrounds/menu.png", alpha = true, x = kCenter, y = kCenter,
		Text{ name = "ingame_menu_title", x = 40, y = 22, w = 400, h = 40, flags = kHAlignCenter + kVAlignCenter,
			label = "ingame_menu_title", font = { "fonts/temporarium.mvec", 28, kInk } },
		Entry( "ingame_menu_resume", 66, "ingame_menu_resume", nil, true ),
		Entry( "ingame_menu_options", 120, "menu_options",
			function() DisplayDialog{ "scripts/options.lua" } end, false ),
		-- The logo editor opens over the menu, which is there again when it closes.
		Entry( "ingame_menu_logo", 174, "ingame_menu_logo",
			function() DisplayDialog{ "scripts/customlogowindow.lua" } end, false ),
		Entry( "ingame_menu_help", 228, "ingame_menu_help", function() OpenHelpWindow() end, false ),
		Entry( "ingame_menu_title_screen", 282, "ingame_menu_title_screen", function() gotoMenu() end, false ),
	},
}

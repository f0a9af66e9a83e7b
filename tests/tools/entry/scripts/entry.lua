-- The winery dialog: on a parchment panel in the middle of the screen, two
-- entry fields (Tab goes from one to the other), a slider and an OK button
-- that writes what was entered to the log and closes the dialog.
local ink = Color( 59, 36, 24 )
local label = { "__DEFAULT", 16, ink }

-- A caption on the left and an entry field in its sunken box on the right.
local function Row( name, caption, y )
	return Window{ x = 36, y = y, w = 348, h = 32,
		Text{ x = 0, y = 6, w = 96, h = 22, label = caption, font = label },
		Bitmap{ image = "gui/dialog/field.png", x = 100, y = 0, alpha = true,
			TextEdit{ name = name, x = 8, y = 5, w = 224, h = 22, length = 24, font = label },
		},
	}
end

MakeDialog{
	Bitmap{ name = "panel", image = "gui/dialog/panel.png", alpha = true, x = kCenter, y = kCenter,
		Text{ name = "title", x = 30, y = 28, w = 360, h = 30, flags = kHAlignCenter,
			label = gDialogTable.title, font = { "__DEFAULT", 22, ink } },
		Row( "name", "SHOP_NAME", 64 ),
		Row( "town", "SHOP_TOWN", 104 ),
		Text{ x = 36, y = 148, w = 96, h = 22, label = "SWEETNESS", font = label },
		Slider{ name = "sweetness", x = 156, y = 144, w = 200, h = 26, value = 0.25,
			railtop = "gui/slider/rail_top.png", railmid = "gui/slider/rail_middle.png",
			railbot = "gui/slider/rail_bottom.png",
			sliderimage = "gui/slider/knob_normal.png", sliderrollimage = "gui/slider/knob_hover.png" },
		Button{ name = "ok", close = true, default = true, x = kCenter, y = 186,
			graphics = { "gui/buttons/normal.png", "gui/buttons/pressed.png", "gui/buttons/hover.png" },
			command = function()
				DebugOut( "Name [" .. GetLabel( "name" ) .. "], town [" .. GetLabel( "town" ) .. "]" )
			end,
			Text{ name = "label", w = 140, h = 42, flags = kPushButtonAlignment, label = "OK",
				font = { "__DEFAULT", 18, ink } },
		},
	},
}
SetFocus( "name" )

-- A blend's page in the blends book: the bottle with its average price
-- below it, the blend's name, the grapes one bottle needs (the program
-- puts one entry per grape kind with its count in "recipe", in columns of
-- three), the
-- supplies one bottle uses (one icon per unit in "maintenance") with the
-- countries the blend may be made in below them, and in the compartment
-- under the money the buttons for the wine's facts, for making the blend
-- at the winery on show and back to the list of all blends.
local kInk = Color( 59, 36, 24 )
local kClaret = Color( 123, 30, 58 )

local function Plaque( name, y, label )
	return Button{ name = name, x = 808, y = y,
		graphics = { "gui/blends/plaque_normal.png", "gui/blends/plaque_pressed.png",
			"gui/blends/plaque_hover.png" },
		sound = "audio/sfx/buttons/default_click.ogg",
		Text{ name = name .. "_label", w = 160, h = 36, flags = kPushButtonAlignment, label = label,
			font = { "fonts/cbox.mvec", 15, kInk } },
	}
end

MakeDialog{
	Text{ name = "blends_tab_label", x = 218, y = 6, w = 106, h = 32, flags = kHAlignCenter + kVAlignCenter,
		label = "tab_blends", font = { "fonts/cbox.mvec", 16, kInk } },
	BlendInfo{ name = "blend_info", x = 0, y = 0, w = 1024, h = 216,
		grapes_separation_x = 150, grapes_separation_y = 38, maintenance_items_per_line = 4,
		Bitmap{ name = "bottle_image", alpha = true, x = 36, y = 54 },
		Text{ name = "avgprice", x = 14, y = 176, w = 84, h = 24, flags = kHAlignCenter + kVAlignCenter,
			label = "#", font = { "fonts/travelogue.mvec", 18, kClaret } },
		Text{ name = "title", x = 100, y = 48, w = 360, h = 34, flags = kVAlignCenter,
			label = "#", font = { "fonts/temporarium.mvec", 24, kInk } },
		Window{ name = "recipe", x = 100, y = 86, w = 300, h = 114 },
		Text{ name = "maintenance_heading", x = 470, y = 54, w = 290, h = 18, flags = kHAlignCenter + kVAlignCenter,
			label = "blendsbook_supplies", font = { "fonts/cbox.mvec", 13, kInk } },
		Window{ name = "maintenance", x = 470, y = 74, w = 290, h = 100 },
		Text{ name = "blend_notes", x = 470, y = 176, w = 290, h = 22, flags = kHAlignCenter + kVAlignCenter,
			label = "#", font = { "fonts/cbox.mvec", 13, kClaret } },
		Plaque( "wine_facts", 90, "blendsbook_wine_facts" ),
		Plaque( "produce_wine", 127, "blendsbook_produce" ),
		Plaque( "blends_list", 164, "blendsbook_all_blends" ),
	},
}

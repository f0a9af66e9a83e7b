-- The inventory tab: its name on its own tab and the holder that the
-- program fills page by page, with the start page's two list buttons in
-- it (a list page takes their place; "back" brings them again).
local kInk = Color( 59, 36, 24 )

local function ListButton( name, x, label )
	return Button{ name = name, x = x, y = 74,
		graphics = { "gui/inventory/" .. name .. "_normal.png", "gui/inventory/" .. name .. "_pressed.png",
			"gui/inventory/" .. name .. "_hover.png" },
		sound = "audio/sfx/buttons/default_click.ogg",
		Text{ name = name .. "_label", x = 122, y = 8, w = 144, h = 84, flags = kHAlignCenter + kVAlignCenter,
			label = label, font = { "fonts/cbox.mvec", 18, kInk } },
	}
end

MakeDialog{
	Text{ name = "inventory_tab_label", x = 378, y = 6, w = 106, h = 32, flags = kHAlignCenter + kVAlignCenter,
		label = "tab_inventory", font = { "fonts/cbox.mvec", 16, kInk } },
	Window{ name = "inventories_holder", x = 0, y = 0, w = 1024, h = 216,
		ListButton( "show_wines", 70, "inventory_show_wines" ),
		ListButton( "show_supplies", 410, "inventory_show_supplies" ),
	},
}

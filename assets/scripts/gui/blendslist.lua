-- The blends book's list page: its name on its own tab, every blend of the
-- catalogue five to a page between the page arrows (an arrow that cannot
-- turn further shows greyed), and a word on how to use the book in the
-- compartment under the money. The program fills "blends_list" with a
-- bottle button for each blend the player knows and a veiled bottle for
-- each other.
local kInk = Color( 59, 36, 24 )

local function PageArrow( name, way, x )
	return Button{ name = name, x = x, y = 101,
		graphics = { "gui/blends/page_" .. way .. "_normal.png", "gui/blends/page_" .. way .. "_pressed.png",
			"gui/blends/page_" .. way .. "_hover.png" },
		sound = "audio/sfx/gui/paper.ogg" }
end

MakeDialog{
	Text{ name = "blends_tab_label", x = 218, y = 6, w = 106, h = 32, flags = kHAlignCenter + kVAlignCenter,
		label = "tab_blends", font = { "fonts/cbox.mvec", 16, kInk } },
	BlendsList{ name = "blends_list_page", x = 0, y = 0, w = 1024, h = 216,
		-- Each arrow in front of its greyed picture, which shows when the
		-- arrow is hidden.
		Bitmap{ name = "disabled_prev", image = "gui/blends/page_left_disabled.png", alpha = true, x = 24, y = 101 },
		PageArrow( "prev_page", "left", 24 ),
		Bitmap{ name = "disabled_next", image = "gui/blends/page_right_disabled.png", alpha = true, x = 722, y = 101 },
		PageArrow( "next_page", "right", 722 ),
		Window{ name = "blends_list", x = 66, y = 50, w = 650, h = 152 },
		Text{ name = "blends_hint", x = 786, y = 92, w = 214, h = 104, flags = kHAlignCenter + kVAlignCenter,
			label = "blendsbook_hint", font = { "fonts/cbox.mvec", 14, kInk } },
	},
}

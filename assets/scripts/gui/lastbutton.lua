-- The inventory page's arrow back to the items before it.
MakeDialog{
	Button{ name = "prev_page",
		graphics = { "gui/blends/page_left_normal.png", "gui/blends/page_left_pressed.png",
			"gui/blends/page_left_hover.png" },
		sound = "audio/sfx/gui/paper.ogg" },
}

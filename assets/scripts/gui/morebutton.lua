-- The inventory page's arrow on to the items after it.
MakeDialog{
	Button{ name = "next_page",
		graphics = { "gui/blends/page_right_normal.png", "gui/blends/page_right_pressed.png",
			"gui/blends/page_right_hover.png" },
		sound = "audio/sfx/gui/paper.ogg" },
}

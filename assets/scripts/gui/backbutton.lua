-- The inventory page's way back to its start page, in the last cell.
MakeDialog{
	Button{ name = "back",
		graphics = { "gui/inventory/back_normal.png", "gui/inventory/back_pressed.png", "gui/inventory/back_hover.png" },
		sound = "audio/sfx/buttons/default_click.ogg" },
}

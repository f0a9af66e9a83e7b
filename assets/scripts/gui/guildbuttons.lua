-- The guild's way out: a round wooden button in the hall's top right
-- corner, under the menu's bar and clear of the member's tabs and the
-- request badge. Its press goes up to the guild, which then closes.
MakeDialog{
	Button{ name = "close", x = 962, y = 34,
		graphics = { "gui/memberguild/close_up.png", "gui/memberguild/close_down.png",
			"gui/memberguild/close_over.png" },
		sound = "audio/sfx/buttons/default_close.ogg" },
}

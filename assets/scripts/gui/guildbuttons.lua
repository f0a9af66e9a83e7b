-- The guild's way out: a round wooden button on the right edge of the
-- member's dialogue box, below the tabs. Its press goes up to the guild,
-- which then closes.
MakeDialog{
	Button{ name = "close", x = 905, y = 150,
		graphics = { "gui/memberguild/close_up.png", "gui/memberguild/close_down.png",
			"gui/memberguild/close_over.png" },
		sound = "audio/sfx/buttons/default_close.ogg" },
}

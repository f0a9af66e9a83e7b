-- Help page: the game's aim.
HelpPage{ title = "help_welcome_title", picture = "gui/help/welcome.png",
	texts = { "help_welcome_text_1", "help_welcome_text_2", "help_welcome_text_3" } }

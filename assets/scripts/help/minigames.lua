-- Help page: the three kinds of work in the vineyard.
HelpPage{ title = "help_minigames_title", picture = "gui/help/minigames.png",
	texts = { "help_minigames_text_1", "help_minigames_text_2", "help_minigames_text_3" } }

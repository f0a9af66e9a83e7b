-- Help page: the cellar and selling wine.
HelpPage{ title = "help_cellar_title", picture = "gui/help/cellar.png",
	texts = { "help_cellar_text_1", "help_cellar_text_2", "help_cellar_text_3" } }

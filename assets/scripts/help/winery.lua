-- Help page: the winery and its blends.
HelpPage{ title = "help_winery_title", picture = "gui/help/winery.png",
	texts = { "help_winery_text_1", "help_winery_text_2", "help_winery_text_3" } }

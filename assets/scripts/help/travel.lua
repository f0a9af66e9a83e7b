-- Help page: the port and the world map.
HelpPage{ title = "help_travel_title", picture = "gui/help/travel.png",
	texts = { "help_travel_text_1", "help_travel_text_2" } }

-- Help page: the country scene and its buildings.
HelpPage{ title = "help_scene_title", picture = "gui/help/scene.png",
	texts = { "help_scene_text_1", "help_scene_text_2", "help_scene_text_3" } }

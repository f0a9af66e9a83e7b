-- Help page: the guild and its requests.
HelpPage{ title = "help_guild_title", picture = "gui/help/guild.png",
	texts = { "help_guild_text_1", "help_guild_text_2" } }

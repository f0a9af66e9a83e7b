-- The options screen: the volumes of music and effects and the full-screen
-- switch over its panel, in the middle of the screen. Its Done button closes
-- the dialog, and the window stores the choices as it goes.
MakeDialog{
	OptionsWindow{ name = "optionswindow", image = "gui/customoptions/bg.png", alpha = true,
		x = kCenter, y = kCenter },
}

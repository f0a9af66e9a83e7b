-- The players' screen: the profile window over its panel, in the middle of
-- the screen. Its OK button closes the dialog.
MakeDialog{
	ProfileWindow{ name = "profilewindow", image = "gui/profilemanager/bg.png", alpha = true,
		x = kCenter, y = kCenter },
}

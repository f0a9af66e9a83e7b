-- The logo editor: the modal "customlogo" holding the editor's window, which
-- builds its panel, choosers, name field and preview itself and closes the
-- dialog on Accept or Cancel.
MakeDialog{
	name = "customlogo",
	CustomLogoWindow{ name = "customlogowindow", x = 0, y = 0, w = 1024, h = 768 },
}

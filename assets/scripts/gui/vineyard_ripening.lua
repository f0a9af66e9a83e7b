-- A ripening row's card on the board, run with a fresh window as the current
-- window: the grape (gRipeningGrape, a picture), its name (gRipeningName,
-- "#" and the text) and how ripe it is, which the game writes into
-- "ripening_percent".
local ink = Color( 26, 77, 26 )
local font = "fonts/cbox.mvec"

MakeDialog{
	Bitmap{ name = "ripening_card", image = "minigame1/grapes_frame.png", alpha = true },
	Bitmap{ name = "ripening_grape", image = gRipeningGrape, x = 40, y = 40, scale = 0.5, alpha = true },
	Text{ name = "ripening_name", x = 9, y = 8, w = 128, h = 32, flags = kHAlignCenter + kVAlignCenter,
		label = gRipeningName, font = { font, 14, ink } },
	Text{ name = "ripening_percent", x = 85, y = 46, w = 60, h = 26, flags = kVAlignCenter,
		label = "#0", font = { font, 26, ink } },
}

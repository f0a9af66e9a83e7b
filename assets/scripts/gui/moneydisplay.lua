-- The money: a wooden plaque with the row of digit tiles on it. The tiles
-- hang in "digits" from its right end leftwards, the right-most one just
-- inside the screen's edge (the display itself reaches past it); nine of
-- them, the most money there can be, need the window's whole width, so it
-- begins 27 pixels left of the display, 313 from its far edge.
MakeDialog{
	Bitmap{ name = "money_plaque", image = "gui/main/moneyplaque.png", alpha = true, x = 0, y = 0 },
	Window{ name = "digits", x = kMax - 313, y = 14, w = 248, h = 56 },
}

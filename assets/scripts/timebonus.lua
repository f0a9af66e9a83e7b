-- A long path in the selecting game adds time: "+n s" in green under the
-- clock for a moment. The game writes the text into "body"; a bonus that
-- comes while the last one still shows replaces it.
DestroyWindow( "timebonus" )
MakeDialog{
	TimedWindow{ name = "timebonus", x = 652, y = 126, timeout = 1400,
		Text{ name = "body", w = 118, h = 34, flags = kHAlignCenter + kVAlignCenter, label = "",
			font = { "fonts/cbox.mvec", 26, Color( 70, 120, 30 ) } },
	},
}

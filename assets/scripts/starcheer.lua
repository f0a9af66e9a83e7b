-- A word of praise on the selecting game's side board when a star is
-- earned, gone after a moment (the finishedstar scripts call it).
function StarCheer( label )
	DestroyWindow( "starcheer" )
	MakeDialog{
		TimedWindow{ name = "starcheer", x = 792, y = 208, timeout = 2600,
			Text{ name = "starcheer_text", w = 208, h = 76, flags = kHAlignCenter + kVAlignCenter, label = label,
				font = { "fonts/cbox.mvec", 17, Color( 123, 30, 58 ) } },
		},
	}
end

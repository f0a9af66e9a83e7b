-- A blend the player has not learnt, in the book's list: its small bottle
-- behind a veil with a padlock, and a note that it is still to be learnt.
-- The program gives the bottle its picture.
local kInk = Color( 59, 36, 24 )

MakeDialog{
	Window{ name = "blend_locked", x = 0, y = 0, w = 120, h = 150,
		Bitmap{ name = "bottle_image", alpha = true, x = 28, y = 6 },
		Bitmap{ name = "blend_veil", image = "gui/blends/veil.png", alpha = true, x = 28, y = 6 },
		Text{ name = "blend_not_learnt", x = 6, y = 118, w = 108, h = 30, flags = kHAlignCenter + kVAlignCenter,
			label = "blendsbook_not_learnt", font = { "fonts/cbox.mvec", 12, Color( 139, 90, 43 ) } },
	},
}

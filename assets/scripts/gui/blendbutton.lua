-- A blend the player knows, in the book's list: its small bottle on a card
-- that lights up under the mouse, its name below, and the "new" badge at
-- the card's corner while the blend is newly learnt. The program gives the
-- bottle its picture, the name its text and the button its action.
local kInk = Color( 59, 36, 24 )

MakeDialog{
	Button{ name = "blend_button", x = 0, y = 0,
		graphics = { "gui/blends/card_normal.png", "gui/blends/card_pressed.png", "gui/blends/card_hover.png" },
		sound = "audio/sfx/buttons/default_click.ogg",
		Bitmap{ name = "bottle_image", alpha = true, x = 28, y = 6 },
		Text{ name = "blend_name", x = 6, y = 118, w = 108, h = 30, flags = kHAlignCenter + kVAlignCenter,
			label = "#", font = { "fonts/cbox.mvec", 12, kInk } },
		Bitmap{ name = "new_blend_image", image = "gui/worldmap/new.png", alpha = true, scale = 0.7, x = 82, y = 2 },
	},
}

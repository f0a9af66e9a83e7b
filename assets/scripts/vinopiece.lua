-- The legendary wine: on a parchment panel, the bottle's faint outline with
-- the pieces found so far laid on it (the legendary-wine window animates
-- the ones the player has not seen yet), how many of the fifteen there are
-- and a button that closes the panel. Each piece is an animation whose
-- registration point puts it in its place in the bottle's box; the layer
-- keeps the label over the glass and the seal, ribbon and capsule on top.
local kInk = Color( 59, 36, 24 )
local found = 0
if GetVinoUltimaePieces then
	found = GetVinoUltimaePieces()
end

MakeDialog{
	Bitmap{ name = "vino_panel", image = "gui/vinoultimae/panel.png", alpha = true, x = kCenter, y = kCenter,
		Text{ name = "vino_title", x = 40, y = 30, w = 540, h = 44, flags = kHAlignCenter + kVAlignCenter,
			label = "vino_piece_title", font = { "fonts/temporarium.mvec", 30, kInk } },
		Bitmap{ name = "vino_outline", image = "vinoultimae/outline.png", alpha = true, x = 56, y = 86 },
		VinoUltimaeWindow{ name = "vino_bottle", x = 56, y = 86, w = 220, h = 480,
			pieces = {
				{ path = "vinoultimae/piece1", layer = 0 },
				{ path = "vinoultimae/piece2", layer = 0 },
				{ path = "vinoultimae/piece3", layer = 0 },
				{ path = "vinoultimae/piece4", layer = 0 },
				{ path = "vinoultimae/piece5", layer = 0 },
				{ path = "vinoultimae/piece6", layer = 0 },
				{ path = "vinoultimae/piece7", layer = 0 },
				{ path = "vinoultimae/piece8", layer = 0 },
				{ path = "vinoultimae/piece9", layer = 0 },
				{ path = "vinoultimae/piece10", layer = 1 },
				{ path = "vinoultimae/piece11", layer = 1 },
				{ path = "vinoultimae/piece12", layer = 1 },
				{ path = "vinoultimae/piece13", layer = 2 },
				{ path = "vinoultimae/piece14", layer = 2 },
				{ path = "vinoultimae/piece15", layer = 2 },
			},
		},
		Text{ name = "vino_count", x = 310, y = 200, w = 250, h = 200, flags = kHAlignCenter + kVAlignCenter,
			label = "#" .. GetString( "vino_piece_text", tostring( found ) ), font = { "fonts/cbox.mvec", 20, kInk } },
		Button{ name = "vino_close", x = 364, y = 520, close = true,
			graphics = { "gui/buttons/normal.png", "gui/buttons/pressed.png", "gui/buttons/hover.png" },
			sound = "audio/sfx/buttons/default_close.ogg",
			Text{ name = "vino_close_label", w = 140, h = 44, flags = kPushButtonAlignment,
				label = "vino_piece_close", font = { "fonts/cbox.mvec", 19, kInk } },
		},
	},
}

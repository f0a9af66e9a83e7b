-- The vineyard's end: over the shaded game, the time the rows took
-- (gVinicultureTime, "m:ss") and the grapes a day it earns
-- (gVinicultureResult); OK closes it and the winery takes the harvest.
local ink = Color( 59, 36, 24 )
local claret = Color( 123, 30, 58 )
local font = "fonts/cbox.mvec"

MakeDialog{
	Bitmap{ name = "finish_shade", image = "backgrounds/shade.png", alpha = true },
	Bitmap{ name = "finish_viniculture_panel", image = "minigame3/final_resume.png", alpha = true,
		x = kCenter, y = kCenter,
		Text{ name = "finish_title", x = 30, y = 30, w = 351, h = 44, flags = kHAlignCenter + kVAlignCenter,
			label = "vineyard_finish_title", font = { "fonts/temporarium.mvec", 30, ink } },
		Text{ name = "finish_time", x = 40, y = 96, w = 331, h = 30, flags = kHAlignCenter + kVAlignCenter,
			label = "#" .. GetString( "vineyard_finish_time", gVinicultureTime or "" ), font = { font, 20, ink } },
		Text{ name = "finish_grapes", x = 40, y = 136, w = 331, h = 40, flags = kHAlignCenter + kVAlignCenter,
			label = "#" .. GetString( "vineyard_finish_grapes", tostring( gVinicultureResult or 0 ) ),
			font = { font, 26, claret } },
		Button{ name = "finish_ok", x = 120, y = 214, close = true, default = true, cancel = true,
			graphics = { "minigame3/button_ok.png" }, sound = "audio/sfx/buttons/default_close.ogg",
			Text{ name = "finish_ok_label", w = 170, h = 56, flags = kPushButtonAlignment,
				label = "dialog_ok", font = { font, 22, ink } },
		},
	},
}

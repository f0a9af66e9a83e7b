-- The production screen's blend chooser, above the HUD: the blends the
-- player knows stand on a carousel in a panel, the viewed one in the
-- middle with its name above it; the round buttons beside it turn the
-- carousel, the plaque below produces the viewed blend or keeps the one in
-- production, and a note says where a blend may not be made. The cross
-- (or Escape) closes the chooser without a change. Behind it a blocker
-- keeps the screen's own buttons from being pressed meanwhile.
local kInk = Color( 59, 36, 24 )
local kClaret = Color( 123, 30, 58 )

local function Turn( name, way, x, command )
	return Button{ name = name, x = x, y = 262,
		graphics = { "gui/blends/turn_" .. way .. "_normal.png", "gui/blends/turn_" .. way .. "_pressed.png",
			"gui/blends/turn_" .. way .. "_hover.png" },
		sound = "audio/sfx/gui/paper.ogg", command = command }
end

local function Choice( name, label, command )
	return Button{ name = name, x = 432, y = 468,
		graphics = { "gui/blends/plaque_normal.png", "gui/blends/plaque_pressed.png",
			"gui/blends/plaque_hover.png" },
		sound = "audio/sfx/buttons/default_click.ogg", command = command,
		Text{ name = name .. "_label", w = 160, h = 36, flags = kPushButtonAlignment, label = label,
			font = { "fonts/cbox.mvec", 15, kInk } },
	}
end

MakeDialog{
	-- Behind the chooser (which draws its bottles before its own children)
	-- the panel, and behind that the blocker.
	Blocker{ name = "blend_selector_blocker", x = 0, y = 0, w = 1024, h = 552 },
	Bitmap{ name = "blend_selector_panel", image = "gui/blends/chooser.png", alpha = true, x = 232, y = 40 },
	BlendSelector{ name = "blend_selector", x = 0, y = 0, w = 1024, h = 552,
		center_blend_x = 512, center_blend_y = 286,
		blend_separation_x = 136, blend_separation_y = 0,
		center_blend_alpha = 1.0, prev_blend_alpha = 0.75, next_blend_alpha = 0.75,
		center_blend_scale = 0.5, prev_blend_scale = 0.32, next_blend_scale = 0.32,
		slide_factor = 0.8, slide_tolerance = 0.02,
		initial_blend = getBlendInProduction(),
		Text{ name = "blend_title", x = 262, y = 60, w = 500, h = 44, flags = kHAlignCenter + kVAlignCenter,
			label = "#", font = { "fonts/temporarium.mvec", 28, kInk } },
		Turn( "prev_blend", "left", 268, function() PrevBlend() end ),
		Turn( "next_blend", "right", 700, function() NextBlend() end ),
		Text{ name = "region_warning", x = 272, y = 418, w = 480, h = 44, flags = kHAlignCenter + kVAlignCenter,
			label = "#", font = { "fonts/cbox.mvec", 15, kClaret } },
		Choice( "select_blend", "blendchooser_select", function() selectBlend( getViewingBlend() ) end ),
		Choice( "keep_blend", "blendchooser_keep", function() closeBlendSelector() end ),
		Button{ name = "close_blend_selector", x = 742, y = 52, cancel = true,
			graphics = { "gui/memberguild/close_up.png", "gui/memberguild/close_down.png",
				"gui/memberguild/close_over.png" },
			sound = "audio/sfx/buttons/default_close.ogg", command = function() closeBlendSelector() end },
	},
}

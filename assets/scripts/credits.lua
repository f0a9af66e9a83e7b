-- The credits: over the evening vineyard a parchment scroll, on which the
-- credits rise out from under the lower roller and fade away under the
-- upper one. The roll closes the dialog by itself once its last line has
-- gone; Back (or Escape) closes it sooner.
local ink = Color( 59, 36, 24 )
local claret = Color( 123, 30, 58 )
local wood = Color( 107, 66, 38 )

-- The panel rises inside the scroll's sheet, between its gold lines.
local kPanelLeft = 252
local kPanelWidth = 520
local kScreenHeight = 768

-- How each kind of entry looks and how much room it takes.
local kStyles = {
	title = { font = "fonts/amano.mvec", size = 46, colour = claret, height = 70 },
	heading = { font = "fonts/temporarium.mvec", size = 24, colour = claret, height = 40 },
	line = { font = "fonts/cbox.mvec", size = 18, colour = ink, height = 28 },
	note = { font = "fonts/cbox.mvec", size = 14, colour = wood, height = 22 },
}

-- The roll, top to bottom: a style and a string-table label, or a gap.
local kRoll = {
	{ "title", "credits_title" },
	{ "line", "credits_tagline" },
	{ gap = 70 },
	{ "heading", "credits_made_heading" },
	{ "line", "credits_made_by" },
	{ gap = 36 },
	{ "heading", "credits_design_heading" },
	{ "line", "credits_design" },
	{ gap = 36 },
	{ "heading", "credits_engine_heading" },
	{ "line", "credits_engine" },
	{ gap = 36 },
	{ "heading", "credits_pictures_heading" },
	{ "line", "credits_pictures" },
	{ gap = 36 },
	{ "heading", "credits_sounds_heading" },
	{ "line", "credits_sounds" },
	{ "line", "credits_sounds_2" },
	{ gap = 70 },
	{ "heading", "credits_fonts_heading" },
	{ gap = 6 },
	{ "line", "credits_font_dejavu" },
	{ "note", "credits_font_dejavu_licence" },
	{ gap = 14 },
	{ "line", "credits_font_comfortaa" },
	{ "note", "credits_font_ofl" },
	{ gap = 14 },
	{ "line", "credits_font_lobster" },
	{ "note", "credits_font_ofl" },
	{ gap = 14 },
	{ "note", "credits_font_tool" },
	{ gap = 70 },
	{ "heading", "credits_libraries_heading" },
	{ gap = 6 },
	{ "line", "credits_lib_sdl" },
	{ "note", "credits_lib_sdl_licence" },
	{ gap = 14 },
	{ "line", "credits_lib_lua" },
	{ "note", "credits_lib_lua_licence" },
	{ gap = 14 },
	{ "line", "credits_lib_zlib" },
	{ "note", "credits_lib_zlib_licence" },
	{ gap = 14 },
	{ "line", "credits_lib_png" },
	{ "note", "credits_lib_png_licence" },
	{ gap = 14 },
	{ "line", "credits_lib_jpeg" },
	{ "note", "credits_lib_jpeg_licence" },
	{ "note", "credits_lib_jpeg_ijg" },
	{ gap = 14 },
	{ "line", "credits_lib_openjpeg" },
	{ "note", "credits_lib_openjpeg_licence" },
	{ gap = 14 },
	{ "line", "credits_lib_xiph" },
	{ "note", "credits_lib_xiph_licence" },
	{ gap = 70 },
	{ "heading", "credits_debian_heading" },
	{ "line", "credits_debian" },
	{ "note", "credits_tools" },
	{ gap = 110 },
	{ "title", "credits_thanks" },
	{ "line", "credits_cheers" },
}

-- The panel of every entry, each text centred on its own line; the height
-- it takes is returned with it.
local function RollPanel()
	local panel = { name = "credits_content", x = kPanelLeft, y = kScreenHeight, w = kPanelWidth }
	local y = 0
	for i = 1, table.getn( kRoll ) do
		local entry = kRoll[ i ]
		if entry.gap then
			y = y + entry.gap
		else
			local style = kStyles[ entry[ 1 ] ]
			table.insert( panel, Text{ x = 0, y = y, w = kPanelWidth, h = style.height,
				flags = kHAlignCenter + kVAlignCenter, label = entry[ 2 ],
				font = { style.font, style.size, style.colour } } )
			y = y + style.height
		end
	end
	panel.h = y
	return Window( panel )
end

MakeDialog{
	CreditsWindow{ speed = 1,
		Bitmap{ name = "credits_bg", image = "gui/credits/background.png" },
		RollPanel(),
		Bitmap{ name = "credits_frame", image = "gui/credits/frame.png", alpha = true },
		Button{ name = "back", close = true, cancel = true, x = 836, y = 708,
			graphics = { "buttons/stdcancel.png", "buttons/stdcancel_down.png", "buttons/stdcancel_over.png" },
			sound = "audio/sfx/buttons/default_close.ogg",
			Text{ name = "back_label", x = 30, w = 114, h = 46, flags = kPushButtonAlignment,
				label = "credits_back", font = { "fonts/cbox.mvec", 19, ink } },
		},
	},
}

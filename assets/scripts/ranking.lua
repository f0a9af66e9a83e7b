-- The ranking: every player's winery scored by its income a week and the
-- bonuses it earned, five to a page. The window ("Ranking") lists the rows
-- and switches between the career and the free mode with the arrow by the
-- title; this table gives it its page buttons and counter and the headings
-- of its columns, and Close shuts it.
local kInk = Color( 59, 36, 24 )

local function Heading( label, x, w, flags )
	return Text{ name = label, x = x, y = 160, w = w, h = 34, flags = flags or kHAlignCenter + kVAlignCenter,
		label = label, font = { "fonts/cbox.mvec", 17, kInk } }
end

local function PageButton( name, x, label, command, close )
	return Button{ name = name, x = x, y = 666, close = close,
		graphics = { "gui/buttons/normal.png", "gui/buttons/pressed.png", "gui/buttons/hover.png" },
		-- Close plays its click through PlayCloseSound.
		sound = not close and "audio/sfx/buttons/default_click.ogg" or nil, command = command,
		Text{ name = name .. "_label", w = 140, h = 44, flags = kPushButtonAlignment, label = label,
			font = { "fonts/cbox.mvec", 19, kInk } },
	}
end

MakeDialog{
	Ranking{ name = "ranking", x = 0, y = 0, w = 1024, h = 768,
		Bitmap{ name = "ranking_bg", image = "gui/ranking/bg.png" },
		Text{ name = "ranking_title", x = 0, y = 98, w = 1024, h = 52, flags = kHAlignCenter + kVAlignCenter,
			label = "ranking_title", font = { "fonts/temporarium.mvec", 36, kInk } },
		-- Over the row's columns (a row starts at x = 43).
		Heading( "ranking_player", 91, 180, kHAlignLeft + kVAlignCenter ),
		Heading( "ranking_weekly", 223, 180 ),
		Heading( "ranking_wineries", 453, 100 ),
		Heading( "ranking_blends", 568, 100 ),
		Heading( "ranking_legendary", 675, 130 ),
		Heading( "ranking_score", 823, 160 ),
		PageButton( "prevpage", 300, "ranking_previous", function() PrevPage() end ),
		Text{ name = "pagetext", x = 452, y = 666, w = 120, h = 44, flags = kHAlignCenter + kVAlignCenter,
			label = "", font = { "fonts/cbox.mvec", 20, kInk } },
		PageButton( "nextpage", 584, "ranking_next", function() NextPage() end ),
		PageButton( "ranking_close", 830, "ranking_close", function() PlayCloseSound() end, true ),
	},
}

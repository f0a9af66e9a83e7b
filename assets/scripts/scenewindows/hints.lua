-- The arrival hints of a country scene: a note with a line about the
-- winery, the guild and the port, each above its building. The program
-- removes those of buildings the scene lacks.
local ink = Color( 59, 36, 24 )

-- t: the three hints' top-left corners, { winery = { x, y }, guild = ..., port = ... }.
function SceneHints( t )
	local hints = {}
	for _, building in ipairs{ "winery", "guild", "port" } do
		local at = t[ building ]
		table.insert( hints, Bitmap{ name = building .. "_tooltip", image = "gui/main/bestprice.png", alpha = true,
			x = at[ 1 ], y = at[ 2 ] } )
		table.insert( hints, Text{ name = building, x = at[ 1 ] + 14, y = at[ 2 ] + 10, w = 148, h = 64,
			flags = kHAlignCenter + kVAlignCenter, label = "hint_" .. building, font = { "fonts/cbox.mvec", 14, ink } } )
	end
	MakeDialog( hints )
end

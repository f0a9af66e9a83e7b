-- The panel of the career's notices: a title, a text and an OK plaque that
-- closes it. Notice{ image, w, h, title, body, command } makes it; body and
-- title are string-table labels or "#" and the text itself; the OK is the
-- same wooden plaque as the answers of the game's questions.
local ink = Color( 59, 36, 24 )

function Notice( t )
	local ok = ShadowedButton{ name = "ok", close = true, default = true, cancel = true,
		x = ( t.w - 120 ) / 2, y = t.h - 66, command = t.command,
		face = "buttons/stdok.png", shadow = "buttons/stddone_shadow.png", displacement = 2,
		mylabel = GetString( "tutorial_ok" ), sound = "audio/sfx/buttons/default_close.ogg",
	}
	local bodyTop = 40
	local panel = { name = "panel", image = t.image, alpha = true, x = kCenter, y = kCenter }
	if t.title then
		table.insert( panel, Text{ name = "title", x = 40, y = 30, w = t.w - 80, h = 40,
			flags = kHAlignCenter + kVAlignCenter, label = t.title, font = { "fonts/temporarium.mvec", 28, ink } } )
		bodyTop = 84
	end
	table.insert( panel, Text{ name = "body", x = 50, y = bodyTop, w = t.w - 100, h = t.h - bodyTop - 84,
		flags = kHAlignCenter + kVAlignCenter, label = t.body or "", font = { "fonts/cbox.mvec", 18, ink } } )
	table.insert( panel, ok )
	MakeDialog{ Bitmap( panel ) }
end

-- The new player's name: a field of at most twelve characters that ignores
-- the characters of markup ("<", ">", "\"). OK refuses an empty name and a
-- name another player has (in any case), saying why, and otherwise makes
-- the profile through SetProfile, which the menu defines. gDialogTable.problem
-- is the label of the last refusal, shown under the field.
local ink = Color( 59, 36, 24 )
local claret = Color( 123, 30, 58 )

-- Trims the blanks around the typed name.
local function Typed()
	local name = GetLabel( "playername" ) or ""
	name = string.gsub( name, "^%s+", "" )
	name = string.gsub( name, "%s+$", "" )
	return name
end

local function Accept()
	local name = Typed()
	if name == "" then
		gNameProblem = "name_empty"
	elseif IsNameInUse( name ) then
		gNameProblem = "name_in_use"
	else
		gNameProblem = nil
		SetProfile( name )
	end
end

MakeDialog{
	Bitmap{ name = "panel", image = "backgrounds/dialog.png", alpha = true, x = kCenter, y = kCenter,
		Text{ name = "title", x = 40, y = 34, w = 400, h = 40, flags = kHAlignCenter + kVAlignCenter,
			label = "name_title", font = { "fonts/temporarium.mvec", 28, ink } },
		Text{ name = "body", x = 50, y = 86, w = 380, h = 30, flags = kHAlignCenter,
			label = "name_body", font = { "fonts/cbox.mvec", 18, ink } },
		Bitmap{ image = "gui/dialog/field.png", x = 120, y = 124, alpha = true,
			TextEdit{ name = "playername", x = 10, y = 4, w = 220, h = 26, length = 13, ignore = "<>\\",
				font = { "fonts/cbox.mvec", 19, ink } },
		},
		Text{ name = "problem", x = 50, y = 166, w = 380, h = 26, flags = kHAlignCenter,
			label = gDialogTable.problem or "#", font = { "fonts/cbox.mvec", 16, claret } },
		Button{ name = "ok", close = true, default = true, x = 153, y = 214,
			graphics = { "buttons/stdok.png", "buttons/stdok_down.png", "buttons/stdok_over.png" },
			sound = "audio/sfx/buttons/default_close.ogg",
			command = Accept,
			Text{ name = "ok_label", x = 30, w = 114, h = 46, flags = kPushButtonAlignment, label = "dialog_ok",
				font = { "fonts/cbox.mvec", 19, ink } },
		},
	},
}
SetFocus( "playername" )

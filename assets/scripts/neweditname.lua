-- A player's name: at the first start (no title given), for a new player
-- ("profile_new") or for renaming one ("profile_edit", the name in
-- gDialogTable.body). A field of at most twelve characters, accents and all
-- (any the fonts draw), that ignores the characters of markup ("<", ">",
-- "\"); its first key clears the name it shows, and OK goes while the
-- player has erased every letter. OK refuses an empty name and a name
-- another player has (in any case; a renamed player may change the case of
-- its own name), saying why, and otherwise hands the
-- name to SetProfile (the menu's at the first start, the players' screen's
-- later). At the first start a refusal closes the dialog and the menu asks
-- again with gDialogTable.problem, the label of the reason.
local ink = Color( 59, 36, 24 )
local claret = Color( 123, 30, 58 )

local kDialog = "scripts/neweditname.lua"
local firstStart = not gDialogTable.title
local renamed = gDialogTable.title == "profile_edit" and gDialogTable.body or nil
local bodies = { profile_new = "name_new_body", profile_edit = "name_edit_body" }

-- Trims the blanks around the typed name.
local function Typed()
	local name = GetLabel( "playername" ) or ""
	name = string.gsub( name, "^%s+", "" )
	name = string.gsub( name, "%s+$", "" )
	return name
end

-- The label of the reason a name is refused, or nil.
local function Refusal( name )
	if name == "" then
		return "name_empty"
	end
	local ownName = renamed and string.lower( name ) == string.lower( renamed )
	if IsNameInUse( name ) and not ownName then
		return "name_in_use"
	end
end

local function Accept()
	local name = Typed()
	local problem = Refusal( name )
	if problem and not firstStart then
		SetLabel( "problem", GetString( problem ) )
		return
	end
	gNameProblem = problem
	if not problem then
		SetProfile( name )
	end
	PopModal( kDialog )
end

MakeDialog{
	Bitmap{ name = "panel", image = "backgrounds/dialog.png", alpha = true, x = kCenter, y = kCenter,
		Text{ name = "title", x = 40, y = 34, w = 400, h = 40, flags = kHAlignCenter + kVAlignCenter,
			label = gDialogTable.title or "name_title", font = { "fonts/temporarium.mvec", 28, ink } },
		Text{ name = "body", x = 50, y = 86, w = 380, h = 30, flags = kHAlignCenter,
			label = bodies[ gDialogTable.title ] or "name_body", font = { "fonts/cbox.mvec", 18, ink } },
		Bitmap{ image = "gui/dialog/field.png", x = 120, y = 124, alpha = true,
			TextEdit{ name = "playername", x = 10, y = 4, w = 220, h = 26, length = 12, utf8 = true, ignore = "<>\\",
				label = renamed or "", clearinitial = true, enablewindow = "ok",
				font = { "fonts/cbox.mvec", 19, ink } },
		},
		Text{ name = "problem", x = 50, y = 166, w = 380, h = 26, flags = kHAlignCenter,
			label = gDialogTable.problem or "#", font = { "fonts/cbox.mvec", 16, claret } },
		ShadowedButton{ name = "ok", default = true, x = 180, y = 214,
			face = "buttons/stdok.png", shadow = "buttons/stddone_shadow.png", displacement = 2,
			mylabel = GetString( "dialog_ok" ), sound = "audio/sfx/buttons/default_close.ogg",
			command = Accept,
		},
	},
}
SetFocus( "playername" )

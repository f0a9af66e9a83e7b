-- Who is playing? The stored players on gold and parchment plaques, two
-- columns of five; the current player is chosen when the dialog opens. OK
-- leaves the choice in gChosenPlayer ({ index, name }) for the menu, which
-- makes that player the active one; Cancel changes nothing.
local ink = Color( 59, 36, 24 )
local wood = Color( 107, 66, 38 )

local kShown = 10
local kRows = 5

local function Choice( i )
	local column = i < kRows and 0 or 1
	local row = i - column * kRows
	return Button{ name = "button" .. i, type = kRadio, x = 42 + column * 224, y = 92 + row * 50,
		graphics = { "gui/chooser/choice_up.png", "gui/chooser/choice_chosen.png",
			"gui/chooser/choice_hover.png", "gui/chooser/choice_chosenhover.png" },
		sound = "audio/sfx/buttons/default_click.ogg",
		Text{ name = "label", x = 40, y = 0, w = 162, h = 40, flags = kHAlignLeft + kVAlignCenter, label = "#",
			font = { "fonts/cbox.mvec", 17, ink } },
	}
end

-- Called by the chooser once its buttons exist: each stored player's name
-- on a plaque, the plaques of nobody hidden, the current player chosen.
function UpdatePlayerChoices( current, count, names )
	local shown = table.getn( names )
	for i = 0, kShown - 1 do
		if i < shown then
			SetLabel( "button" .. i, names[ i + 1 ] )
		else
			EnableWindow( "button" .. i, false )
		end
	end
	if current < 0 or current >= shown then
		current = 0
	end
	if shown > 0 then
		SetButtonToggleState( "button" .. current, true )
	end
	EnableWindow( "more", count > kShown )
	EnableWindow( "none", shown == 0 )
end

local function Accept()
	gChosenPlayer = { index = GetCurrentSelectedUser(), name = GetSelectedPlayerName() }
end

local function Answer( name, x, label, default )
	return ShadowedButton{ name = name, close = true, default = default, cancel = not default, x = x, y = 374,
		face = "buttons/stdok.png", shadow = "buttons/stddone_shadow.png", displacement = 2,
		mylabel = GetString( label ), sound = "audio/sfx/buttons/default_close.ogg",
		command = default and Accept or nil,
	}
end

gChosenPlayer = nil
local choices = { name = "chooser", x = kCenter, y = kCenter, w = 520, h = 440,
	Bitmap{ name = "panel", image = "gui/chooser/panel.png", alpha = true },
	Text{ name = "title", x = 40, y = 30, w = 440, h = 44, flags = kHAlignCenter + kVAlignCenter,
		label = "chooser_title", font = { "fonts/temporarium.mvec", 28, ink } },
	Text{ name = "more", x = 40, y = 338, w = 440, h = 24, flags = kHAlignCenter + kVAlignCenter,
		label = "chooser_more", font = { "fonts/cbox.mvec", 14, wood } },
	Text{ name = "none", x = 40, y = 190, w = 440, h = 30, flags = kHAlignCenter + kVAlignCenter,
		label = "chooser_none", font = { "fonts/cbox.mvec", 18, wood } },
	Answer( "ok", 110, "dialog_ok", true ),
	Answer( "cancel", 290, "dialog_cancel", false ),
}
-- The ten plaques are one group: choosing one lets go of the others.
table.insert( choices, BeginGroup() )
for i = 0, kShown - 1 do
	table.insert( choices, Choice( i ) )
end
MakeDialog{ ChoosePlayerWindow( choices ) }

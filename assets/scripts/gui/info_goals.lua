-- The goals page: its name on its own tab, the date (week and day) with the
-- button that lets a day pass, the legendary bottle that shows its pieces,
-- and the hint button in the compartment under the money.
local kInk = Color( 59, 36, 24 )
local kClaret = Color( 123, 30, 58 )

local function Plaque( name, x, y, label )
	return Button{ name = name, x = x, y = y,
		graphics = { "gui/buttons/normal.png", "gui/buttons/pressed.png", "gui/buttons/hover.png" },
		sound = "audio/sfx/buttons/default_click.ogg",
		Text{ name = name .. "_label", w = 140, h = 44, flags = kPushButtonAlignment, label = label,
			font = { "fonts/cbox.mvec", 17, kInk } },
	}
end

local function Figure( name, x, label )
	return Text{ name = name .. "_label", x = x, y = 58, w = 72, h = 22, flags = kHAlignCenter,
			label = label, font = { "fonts/cbox.mvec", 15, kInk } },
		Text{ name = name, x = x, y = 80, w = 72, h = 44, flags = kHAlignCenter,
			label = "", font = { "fonts/travelogue.mvec", 34, kClaret } }
end

local weekLabel, week = Figure( "game_time_week", 30, "goals_week" )
local dayLabel, day = Figure( "game_time_day", 106, "goals_day" )

MakeDialog{
	Text{ name = "goals_tab_label", x = 58, y = 6, w = 106, h = 32, flags = kHAlignCenter + kVAlignCenter,
		label = "tab_goals", font = { "fonts/cbox.mvec", 16, kInk } },
	weekLabel, week, dayLabel, day,
	Plaque( "skip_day", 34, 140, "goals_skip_day" ),
	Plaque( "hint", 822, 148, "goals_hint" ),
	-- The legendary bottle beside the list: its pieces found so far, shown
	-- in their own dialog.
	Button{ name = "vino_ultimae", x = 676, y = 62,
		graphics = { "buttons/vino_ultimae_up.png", "buttons/vino_ultimae_down.png",
			"buttons/vino_ultimae_over.png" },
		sound = "audio/sfx/buttons/default_click.ogg" },
}

-- The wineries tab's country list: its name on its own tab, a card for
-- each of the six countries (a button where the player owns the winery,
-- the greyed picture elsewhere, the country's name on the card's band and
-- the corner where the program puts a winery's supply warning), and in the
-- compartment under the money a word on what the cards open.
local kInk = Color( 59, 36, 24 )
local kCountries = { "italy", "germany", "south_africa", "portugal", "france", "usa" }

-- The country's name on the card's band; the button and the greyed
-- picture each carry it, since only one of them shows.
local function Name( name, place )
	return Text{ name = name, x = 8, y = 91, w = 96, h = 22, flags = kHAlignCenter + kVAlignCenter,
		label = place, font = { "fonts/cbox.mvec", 13, kInk } }
end

local function Card( place, index )
	local picture = "buttons/wineries/" .. place
	return Window{ name = "card_" .. place, x = 26 + 124 * index, y = 62, w = 112, h = 124,
		Bitmap{ name = "image_" .. place, image = picture .. "disabled.png", alpha = true,
			Name( "image_name_" .. place, place ) },
		Button{ name = "button_" .. place,
			graphics = { picture .. "active.png", picture .. "_pressed.png", picture .. "_hover.png" },
			sound = "audio/sfx/buttons/default_click.ogg",
			Name( "button_name_" .. place, place ) },
		Bitmap{ name = place .. "_status", alpha = true },
	}
end

local list = { name = "wineries_list", x = 0, y = 0, w = 1024, h = 216 }
for index, place in ipairs( kCountries ) do
	list[ index ] = Card( place, index - 1 )
end

MakeDialog{
	Text{ name = "wineries_tab_label", x = 538, y = 6, w = 106, h = 32, flags = kHAlignCenter + kVAlignCenter,
		label = "tab_wineries", font = { "fonts/cbox.mvec", 16, kInk } },
	Window( list ),
	Text{ name = "wineries_hint", x = 808, y = 90, w = 184, h = 108, flags = kHAlignCenter + kVAlignCenter,
		label = "wineries_hint", font = { "fonts/cbox.mvec", 14, kInk } },
}

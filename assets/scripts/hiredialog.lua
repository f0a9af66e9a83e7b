-- The production screen's hire-or-play question: the title and text of
-- gDialogTable, one plaque per offer of gDialogTable.offers ({ name, label },
-- the label a string-table label or "#" and the text), the "play" plaque
-- when gDialogTable.play is set, and "cancel". The dialog returns the name
-- of the plaque pressed; Escape cancels.
local ink = Color( 59, 36, 24 )
local cream = Color( 255, 247, 224 )

local function Plaque( name, x, y, label, default, cancel )
	return Button{ name = name, x = x, y = y, close = true, default = default, cancel = cancel,
		graphics = { "gui/buttons/normal.png", "gui/buttons/pressed.png", "gui/buttons/hover.png" },
		sound = "audio/sfx/buttons/default_close.ogg",
		Text{ name = name .. "_label", w = 140, h = 44, flags = kPushButtonAlignment, label = label,
			font = { "fonts/cbox.mvec", 15, ink } },
	}
end

local panel = { name = "panel", image = "gui/winery/hirepanel.png", alpha = true, x = kCenter, y = kCenter,
	Text{ name = "title", x = 40, y = 30, w = 400, h = 40, flags = kHAlignCenter + kVAlignCenter,
		label = gDialogTable.title, font = { "fonts/temporarium.mvec", 28, ink } },
	Text{ name = "body", x = 50, y = 80, w = 380, h = 100, flags = kHAlignCenter,
		label = gDialogTable.body, font = { "fonts/cbox.mvec", 17, ink } },
}
-- Up to six offers, two to a row.
local offers = gDialogTable.offers or {}
for i, offer in ipairs( offers ) do
	if i > 6 then
		break
	end
	local column = math.mod( i - 1, 2 )
	local row = math.floor( ( i - 1 ) / 2 )
	local x = 90 + column * 160
	if table.getn( offers ) == 1 then
		x = 170
	end
	table.insert( panel, Plaque( offer.name, x, 184 + row * 52, offer.label, false, false ) )
end
local bottom = 340
if gDialogTable.play then
	table.insert( panel, Plaque( "play", 90, bottom, "play_button", true, false ) )
	table.insert( panel, Plaque( "cancel", 250, bottom, "dialog_cancel", false, true ) )
else
	table.insert( panel, Plaque( "cancel", 170, bottom, "dialog_cancel", true, true ) )
end

MakeDialog{ Bitmap( panel ) }

-- The tutorial's note: a small parchment that fades in beside what the
-- player should do next, with the advice and, on its left, an optional
-- picture. Each note of the tutorial (the other files of this folder) calls
-- TutorialNote once; the career runs them in its tutorial window.

local kInk = Color( 59, 36, 24 )

-- Draws the note in the current window. t: x, y (the note's place on the
-- screen), label (the advice) and optionally picture with its scale.
function TutorialNote( t )
	local note = { name = "tutorial_note", x = t.x, y = t.y, fit = true, skip = false,
		startalpha = 0, finalalpha = 1, duration = 450,
		Bitmap{ name = "tutorial_note_bg", image = "gui/tutorial/bg_tooltip.png", alpha = true } }
	local textX = 24
	if t.picture then
		textX = 98
		table.insert( note, Bitmap{ name = "tutorial_note_picture", x = 20, y = 24, image = t.picture,
			scale = t.scale or 0.5, alpha = true } )
	end
	table.insert( note, Text{ name = "tutorial_note_text", x = textX, y = 16, w = 280 - textX, h = 106,
		flags = kHAlignLeft + kVAlignCenter, label = t.label, font = { "fonts/cbox.mvec", 16, kInk } } )
	MakeDialog{ FaderWindow( note ) }
end

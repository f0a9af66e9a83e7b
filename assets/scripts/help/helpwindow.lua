-- The help book: a parchment page in a wooden frame over the game. The
-- book's window shows the selected page in its content box; Back and Next
-- turn the pages, the counter says where the player is, Close shuts it.
local kInk = Color( 59, 36, 24 )

-- A page of the book: its title over a picture and the paragraphs beside
-- it, all string-table labels. The pages' scripts call it inside the box.
function HelpPage( page )
	local entries = {
		Text{ name = "help_page_title", x = 0, y = 0, w = 688, h = 40, flags = kHAlignCenter + kVAlignCenter,
			label = page.title, font = { "fonts/temporarium.mvec", 28, kInk } },
		Bitmap{ name = "help_picture", image = page.picture, alpha = true, x = 0, y = 56 },
	}
	for i = 1, table.getn( page.texts ) do
		table.insert( entries, Text{ name = "help_text_" .. i, x = 276, y = 56 + ( i - 1 ) * 112, w = 412, h = 108,
			flags = kHAlignLeft + kVAlignTop, label = page.texts[ i ], font = { "fonts/cbox.mvec", 16, kInk } } )
	end
	MakeDialog( entries )
end

-- The counter, and the arrows that can turn a page.
local function ShowPlace()
	SetLabel( "help_pagecount", GetCurrentHelpPageString() )
	EnableWindow( "help_previous", GetHelpPage() > 0 )
	EnableWindow( "help_next", GetHelpPage() < GetTotalHelpPages() - 1 )
end

local function Turn( step )
	local page = GetHelpPage() + step
	if page >= 0 and page < GetTotalHelpPages() then
		SetHelpPage( page )
		ShowHelpPage()
	end
	ShowPlace()
end

local function BookButton( name, x, label, command, close )
	return Button{ name = name, x = x, y = 524, close = close,
		graphics = { "gui/buttons/normal.png", "gui/buttons/pressed.png", "gui/buttons/hover.png" },
		sound = "audio/sfx/buttons/default_click.ogg", command = command,
		Text{ name = name .. "_label", w = 140, h = 44, flags = kPushButtonAlignment, label = label,
			font = { "fonts/cbox.mvec", 19, kInk } },
	}
end

MakeDialog{
	HelpWindow{
		Bitmap{ name = "help_book", image = "gui/help/book.png", alpha = true, x = 112, y = 84,
			Text{ name = "help_booktitle", x = 0, y = 20, w = 800, h = 36, flags = kHAlignCenter + kVAlignCenter,
				label = "help_title", font = { "fonts/temporarium.mvec", 22, kInk } },
			Window{ name = "help_content", x = 56, y = 64, w = 688, h = 440 },
			BookButton( "help_previous", 56, "help_previous", function() Turn( -1 ) end ),
			-- Above the middle of the three buttons, where Close would hide it.
			Text{ name = "help_pagecount", x = 330, y = 478, w = 140, h = 36, flags = kHAlignCenter + kVAlignCenter,
				label = "", font = { "fonts/cbox.mvec", 19, kInk } },
			BookButton( "help_next", 604, "help_next", function() Turn( 1 ) end ),
			BookButton( "help_close", 330, "help_close", function() CloseHelpWindow() end, true ),
		},
	},
}
ShowPlace()

-- The title screen and the menu's flow. Over the vineyard the game's name,
-- the player's logo and name and the menu's buttons fade in while the title
-- music plays; the loop then answers the buttons. A button shows only once
-- the game has what it opens: each later screen adds its entry's action.

local kCream = Color( 255, 247, 224 )

-- The menu's buttons, top to bottom: the window name (the name of its
-- button-press message) and its string-table label.
gMenuEntries = {
	{ name = "menuCareer", label = "menu_career" },
	{ name = "menuFreeMode", label = "menu_freemode" },
	{ name = "menuProfiles", label = "menu_profiles" },
	{ name = "menuOptions", label = "menu_options" },
	{ name = "menuRanking", label = "menu_ranking" },
	{ name = "menuHelp", label = "menu_help" },
	{ name = "menuCredits", label = "menu_credits" },
	{ name = "menuQuit", label = "menu_quit" },
}

-- Runs a script of the asset folder inside this coroutine, so that the
-- dialogs it opens can wait (dofile would hold a C call that cannot yield).
function RunInLoop( file )
	local chunk, problem = loadfile( "assets/" .. file )
	if not chunk then
		DebugOut( "Cannot load " .. file .. ": " .. tostring( problem ) )
		return
	end
	return chunk()
end

-- What each button does, by its name.
gMenuActions = gMenuActions or {}
gMenuActions.menuRanking = function()
	DisplayDialog{ "scripts/ranking.lua" }
end
-- A career, or a free game, in the active player's saved game; never for
-- no player.
local function StartGame( mode )
	if not HasActiveProfile() then
		AskPlayerName()
	end
	SetCurrentGameMode( mode )
	RunInLoop( "scripts/game.lua" )
end
gMenuActions.menuCareer = function()
	StartGame( 0 )
end
gMenuActions.menuFreeMode = function()
	StartGame( 1 )
end
gMenuActions.menuQuit = function()
	RunInLoop( "scripts/quitverify.lua" )
end
-- The players' screen; a player who deleted every profile is asked for a
-- name again, as at the first start.
gMenuActions.menuProfiles = function()
	DisplayDialog{ "scripts/profiles.lua" }
	if GetNumUsers() == 0 then
		AskPlayerName()
	end
end
gMenuActions.menuOptions = function()
	DisplayDialog{ "scripts/options.lua" }
end
-- The credits roll until their last line has gone, or until Back.
gMenuActions.menuCredits = function()
	DisplayDialog{ "scripts/credits.lua" }
end
-- The player's name on the plaque opens the chooser; the chosen player
-- becomes the active one, with its name and logo on the plaque.
gMenuActions.menuChoosePlayer = function()
	DisplayDialog{ "scripts/chooseplayer.lua" }
	local chosen = gChosenPlayer
	gChosenPlayer = nil
	if chosen and chosen.name ~= "" then
		SetCurrentUser( chosen.index )
		SetActiveProfile( chosen.name )
		refreshInfo()
	end
end

-- The column grows upwards from its foot, so Quit keeps its place at the
-- bottom whatever stands above it.
-- A fader of the title screen, shown at once while gShowAtOnce is set.
local function Fader( t )
	if gShowAtOnce then
		t.startalpha = 1
	end
	return FaderWindow( t )
end

local kButtonGap = 62
local kColumnFoot = 652

local function MenuButton( entry, y )
	return Button{ name = entry.name, x = 0, y = y,
		graphics = { "gui/mainmenu/button_normal.png", "gui/mainmenu/button_pressed.png",
			"gui/mainmenu/button_hover.png" },
		sound = "audio/sfx/buttons/default_click.ogg",
		Text{ name = entry.name .. "_label", w = 260, h = 52, flags = kPushButtonAlignment,
			label = entry.label, font = { "fonts/cbox.mvec", 22, Color( 59, 36, 24 ) } },
	}
end

-- The buttons whose action exists, in a column that fades in last.
local function MenuButtons()
	local column = { name = "menubuttons", x = 700, fit = true, wait = 900, duration = 1200 }
	local y = 0
	for i = 1, table.getn( gMenuEntries ) do
		local entry = gMenuEntries[ i ]
		if gMenuActions[ entry.name ] then
			table.insert( column, MenuButton( entry, y ) )
			y = y + kButtonGap
		end
	end
	column.y = kColumnFoot - y
	return Fader( column )
end

-- The active player's winery logo on its plaque, the name on the band below.
local function PlayerPlaque()
	return Fader{ name = "menulogo", x = 80, y = 330, fit = true, wait = 500, duration = 1200,
		Bitmap{ name = "logoframe", image = "gui/mainmenu/logoframe.png", alpha = true },
		Window{ name = "logoholder", x = 52, y = 29, fit = true,
			Bitmap{ name = "activeProfileLogo", x = 0, y = 0, alpha = true },
		},
		-- The name band is a button: it lights under the mouse and opens
		-- the player chooser.
		Button{ name = "menuChoosePlayer", x = 16, y = 136,
			graphics = { "gui/mainmenu/nameband_normal.png", "gui/mainmenu/nameband_pressed.png",
				"gui/mainmenu/nameband_hover.png" },
			sound = "audio/sfx/buttons/default_click.ogg",
			Text{ name = "activeProfileName", x = 2, y = 0, w = 200, h = 50,
				flags = kHAlignCenter + kVAlignCenter, label = "#", font = { "fonts/cbox.mvec", 25, kCream } },
		},
	}
end

-- A picture that floats about a point of the screen: it bobs within reach
-- of it (x and y), pushed by random forces up to force, and sways by up to
-- sway. Its window holds it wherever it floats, turned as it may be.
local function Floating( name, image, width, height, x, y, reach, force, sway )
	-- Half the width and height together: more than half the diagonal.
	local room = ( width + height ) / 2
	local w = 2 * ( room + reach[ 1 ] )
	local h = 2 * ( room + reach[ 2 ] )
	return MovingImage{ name = name, image = image, x = x - w / 2, y = y - h / 2, w = w, h = h,
		imgx = w / 2, imgy = h / 2, maxdistx = reach[ 1 ], maxdisty = reach[ 2 ],
		minforcex = -force[ 1 ], maxforcex = force[ 1 ], minforcey = -force[ 2 ], maxforcey = force[ 2 ],
		minrot = -sway, maxrot = sway }
end

-- Two balloons in the evening sky, a butterfly over the vines and a bee
-- at the grapes: the pictures drift while the title screen shows.
local function FloatingPictures()
	return Window{ name = "floating", x = 0, y = 0, w = 1024, h = 768,
		Floating( "balloon_far", "gui/mainmenu/balloon_lavender.png", 56, 78, 612, 246, { 6, 4 }, { 0.8, 0.6 },
			0.003 ),
		Floating( "balloon", "gui/mainmenu/balloon_claret.png", 100, 140, 468, 292, { 8, 6 }, { 1.2, 1.0 },
			0.004 ),
		Floating( "butterfly", "gui/mainmenu/butterfly.png", 50, 40, 540, 690, { 28, 14 }, { 3.5, 2.5 }, 0.09 ),
		Floating( "bee", "gui/mainmenu/bee.png", 44, 36, 196, 640, { 16, 10 }, { 4, 3 }, 0.05 ),
	}
end

-- The title screen; without fades its pieces show at once.
function ShowMainMenu( withoutFades )
	gShowAtOnce = withoutFades
	MakeDialog{
		MainMenu{ name = "mainmenu", x = 0, y = 0, w = 1024, h = 768,
			Bitmap{ name = "menubackground", image = "gui/mainmenu/mainmenu.png" },
			FloatingPictures(),
			Fader{ name = "menutitle", image = "gui/mainmenu/title.png", alpha = true, x = 202, y = 18,
				duration = 1200 },
			PlayerPlaque(),
			MenuButtons(),
		},
	}
end

-- What the player must be told of the saved games (a save that failed, a
-- damaged file or game), one dialog after the other; the game hands this
-- to the loop whenever such a notice waits, and the quit question calls it.
function ShowStoreNotices()
	while TakeStoreNotice do
		local title, body = TakeStoreNotice()
		if not title then
			return
		end
		DisplayDialog{ "scripts/ok.lua", title = title, body = body }
	end
end

-- The menu's way to make a new player the active one and show it.
local function MakeMenuProfile( name )
	DebugOut( "A profile is made for " .. name )
	CreateProfile( name )
	SetActiveProfile( name )
	refreshInfo()
end
SetProfile = MakeMenuProfile

-- At the first start there is no player yet: the game asks for a name
-- until one is taken (the dialog says why it refused one).
function AskPlayerName()
	-- The players' screen gives the name dialog its own SetProfile.
	SetProfile = MakeMenuProfile
	gNameProblem = nil
	repeat
		DisplayDialog{ "scripts/neweditname.lua", problem = gNameProblem }
	until not gNameProblem
end

return function()
	-- A dialog stops the clock of the screen below it, and with it the
	-- fades: under the first start's question the title screen shows at once.
	-- A store whose active player is gone asks as at the first start.
	local firstStart = GetNumUsers() == 0 or not HasActiveProfile()
	ShowMainMenu( firstStart )
	if firstStart then
		AskPlayerName()
	end
	while true do
		local m = WaitForMessage()
		if m and m.type == kButtonPress and gMenuActions[ m.name ] then
			gMenuActions[ m.name ]()
		end
	end
end

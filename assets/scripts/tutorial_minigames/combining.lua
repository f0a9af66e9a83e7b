-- The press's lesson, in a career's first combining game, with the grapes
-- of the blend in production (gTutorialRecipe: the recipe's grape names in
-- order; columns beyond the third keep the recipe's own grapes). The board
-- resumes this script whenever it stands in its scripted state: Sleep(n)
-- waits n steps of 32 ms; a drop runs one whole cycle of the press.
local recipe = gTutorialRecipe or {}
local x = recipe[1] or ""
local y = recipe[2] or ""
local z = recipe[3] or ""

local function Wait( steps )
	Sleep( steps )
	coroutine.yield()
end

-- Every row moves down one; the press row is checked, then the lesson goes on.
local function Drop( times )
	for i = 1, times do
		SetCombiningState( 3 )
		coroutine.yield()
	end
end

local function Note( label )
	DestroyWindow()
	gCombiningNote = label
	CreateWindow( "scripts/tutorial_minigames/combining_note.lua" )
end

-- The hand glides to a cell; the lesson goes on once it is there.
local function Glide( column, row )
	MouseMove( column, row )
	coroutine.yield()
end

-- The lesson runs as the coroutine of the function the script returns.
return function()
	MiniGameStart()
	Note( "tut_combining_intro" )
	-- A line of the recipe in another order, and two lines that lack a grape
	-- each: the first's missing grape stands in the second, and back.
	CreateGrapeLine( y, x, z, 7 )
	CreateGrapeLine( z, y, z, 5 )
	CreateGrapeLine( x, x, y, 3 )
	Wait( 110 )
	Drop( 3 )
	Wait( 30 )

	Note( "tut_combining_swap" )
	InitSpriteCursor()
	EnableCursor( true )
	SetCursorPosition( 1, 1 )
	Wait( 40 )
	Glide( 0, 8 )
	SelectGrape( 0, 8 )
	Wait( 15 )
	Glide( 1, 6 )
	SwapGrapes( 1, 6 )
	Wait( 60 )
	EnableCursor( false )
	Note( "tut_combining_pressed" )
	Drop( 4 )
	Wait( 30 )

	Note( "tut_combining_combo" )
	Wait( 200 )
	DestroyWindow()
	EnableTutorial( false )
end

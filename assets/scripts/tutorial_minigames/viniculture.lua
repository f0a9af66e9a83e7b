-- The vineyard's lesson, on the first row. The game resumes it once a tick
-- while it neither sleeps nor waits for the hand to arrive; it yields after
-- each step. Each note waits for the player's Next. The hand gives the
-- worker the seeds, which he sows, and shows the watering can; the other
-- needs are told of, the grapes ripen at once, and the round starts.
local kRow = { x = 354, y = 470 }
local kTools = { seed = { 538, 58 }, water = { 418, 58 } }

-- The note's text, then the lesson waits for Next (the plaque sets gTutorialNext).
local function Say( label )
	SetLabel( "tutorial_minigame1_text", GetString( label ) )
	gTutorialNext = false
	while not gTutorialNext do
		coroutine.yield()
	end
end

local function Glide( x, y )
	MoveMouseTo( x, y )
	coroutine.yield()
end

local function Wait( ticks )
	Sleep( ticks )
	coroutine.yield()
end

-- The hand takes the tool from the rack and gives the need to the worker.
local function Show( need )
	Glide( kTools[ need ][ 1 ], kTools[ need ][ 2 ] )
	MouseClick( need )
	Wait( 6 )
	Glide( kRow.x, kRow.y )
	CheckTask( need )
	DoTask( need )
	Wait( 12 )
end

return function()
	CreateWindow( "scripts/tutorial_minigames/viniculture_window.lua" )
	Say( "tut_vineyard_intro" )
	CreateNeed( "seed" )
	InitSpriteCursor( 560, 400 )
	EnableCursor( true )
	SetLabel( "tutorial_minigame1_text", GetString( "tut_vineyard_seed" ) )
	Show( "seed" )
	Say( "tut_vineyard_worker" )
	CreateNeed( "water" )
	SetLabel( "tutorial_minigame1_text", GetString( "tut_vineyard_water" ) )
	Show( "water" )
	EnableCursor( false )
	CreateNeed( "fertilizer" )
	Say( "tut_vineyard_fertilizer" )
	CreateNeed( "hoe" )
	Say( "tut_vineyard_hoe" )
	CreateNeed( "trim" )
	Say( "tut_vineyard_trim" )
	CreateGrapes()
	Say( "tut_vineyard_grapes" )
	CompleteSeedbed()
	Say( "tut_vineyard_ripe" )
	Say( "tut_vineyard_go" )
	DestroyWindow()
	EnableTutorial( false )
	-- The host's start of the round (its music).
	if minigame_start1 then
		minigame_start1()
	end
end

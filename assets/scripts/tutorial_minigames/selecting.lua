-- The selecting game's tutorial, run as a coroutine the first time a career
-- sorts grapes. It lays out the table, then shows with the hand what the
-- player will do: a path over four dry leaves, a swap and a remix, with a
-- note on the side board for each. The board resumes it after each command
-- (at the end of a glide, a removal, a swap or a remix, after a sleep).
-- The game's own clock starts when it hands over.

-- The table: dry leaves (-2), twigs (-1) and grapes (0 and up) mixed so
-- that nothing but the shown path stands out; the playable cells are
-- counted row by row from 0.
local function Masked( row, column )
	if row == 0 or row == 9 then
		return column <= 1 or column >= 9
	end
	if row == 1 or row == 8 then
		return column == 0 or column == 10
	end
	return false
end

local function Layout()
	-- The dialect has no "%", and the math library may not be open.
	local function Mod( a, b )
		while a >= b do
			a = a - b
		end
		return a
	end
	local shown = {
		[ "5,2" ] = -2, [ "5,3" ] = -2, [ "5,4" ] = -2, [ "5,5" ] = -2,
		[ "5,1" ] = 1, [ "5,6" ] = 2, [ "4,3" ] = 0, [ "6,3" ] = 3, [ "4,4" ] = -1, [ "6,4" ] = -1,
	}
	sT = {}
	local n = 0
	for row = 0, 9 do
		for column = 0, 10 do
			if not Masked( row, column ) then
				local value = shown[ row .. "," .. column ]
				if value == nil then
					local pattern = Mod( row * 2 + column, 5 )
					if pattern == 0 then
						value = Mod( row, 4 )
					elseif pattern == 1 or pattern == 3 then
						value = -2
					else
						value = -1
					end
				end
				sT[ n ] = value
				n = n + 1
			end
		end
	end
end

local function Say( label, steps )
	SetLabel( "tutorial_minigame2_text", GetString( label ) )
	Sleep( steps )
	coroutine.yield()
end

local function Glide( row, column )
	MoveMouseTo( row, column )
	coroutine.yield()
end

local function Wait( steps )
	Sleep( steps )
	coroutine.yield()
end

return function()
	Layout()
	InitTable()
	minigame_start2()
	CreateWindow( "scripts/tutorial_minigames/selecting_note.lua" )
	InitSpriteCursor( 895, 420 )
	EnableCursor( true )
	Say( "tutorial_selecting_1", 110 )

	-- A path over four dry leaves, drawn left to right.
	Say( "tutorial_selecting_2", 20 )
	Glide( 5, 2 )
	SelectFirstItem( 5, 2 )
	Wait( 8 )
	for column = 3, 5 do
		Glide( 5, column )
		SelectItem( 5, column )
		Wait( 6 )
	end
	Say( "tutorial_selecting_3", 45 )
	FinishSelection()
	coroutine.yield()
	Wait( 60 )

	-- A swap: the button, then two cells.
	Say( "tutorial_selecting_4", 60 )
	MoveMouseToPosition( 850, 650 )
	coroutine.yield()
	SwapButton()
	Wait( 15 )
	Glide( 2, 7 )
	SwapFirstItem( 2, 7 )
	Wait( 15 )
	Glide( 3, 8 )
	SwapLastItem( 3, 8 )
	coroutine.yield()
	Wait( 40 )

	-- A remix.
	Say( "tutorial_selecting_5", 50 )
	MoveMouseToPosition( 868, 505 )
	coroutine.yield()
	RemixButton()
	coroutine.yield()

	Say( "tutorial_selecting_6", 120 )
	DestroyWindow()
	EnableCursor( false )
	EnableTutorial( false )
end

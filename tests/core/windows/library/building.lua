-- The library's building helpers and wrappers over the native functions.
ReadFile( "tests/harness.lua" )

return function() run {
	{ "colours", function()
		check( "opaque", table.concat( Color( 255, 0, 0 ), "," ), "1,0,0,1" )
		check( "transparent", table.concat( Color( 255, 0, 0, 0 ), "," ), "1,0,0,0" )
		check( "fractions", table.concat( FColor( 0.5, 0.25, 1 ), "," ), "0.5,0.25,1,1" )
	end },

	{ "positions spread across a window of width 400", function()
		Window{ w = 400, h = 90 }()
		check( "x", table.concat( DistributeX( 3 ), "," ), "100,200,300" )
		check( "divisor", divisor, 4 )
		check( "y", table.concat( DistributeY( 2 ), "," ), "30,60" )
	end },

	{ "strings with missing arguments", function()
		check( "marked", GetString( "#as it is" ), "as it is" )
		check( "arguments", GetString( "PAIR", nil, "b" ), " and b" )
		check( "false too", GetString( "PAIR", false, 1 ), " and 1" )
	end },

	{ "pictures without a scale are drawn at their size", function()
		Bitmap{ name = "pic" }()
		SetBitmap( "pic", "buttons/up.png" )
		check( "loaded", ImageLoaded( "pic" ), true )
	end },

	{ "modal returns and closes", function()
		ModalReturn( 7 )
		check( "value", gReturnValue, 7 )
		local id = PushModal( "closing" )
		CloseWindow( "bye" )
		WaitForCloseMessage( id )
		check( "closed with a value", gReturnValue, "bye" )
		gReturnValue = nil
		id = PushModal( "closing" )
		CloseWindow()
		WaitForCloseMessage( id )
		check( "closed without", gReturnValue, nil )
	end },
} end

-- The library's modal dialogs and splash screens: values returned from a
-- dialog, main windows that end when their layer goes, a layer's contents
-- swapped, and splash pictures that end on time or at a key.
ReadFile( "tests/harness.lua" )

return function() run {
	{ "DoModal returns the dialog's value and clears it", function()
		local value = DoModal( "tests/closing_dialog.lua" )
		check( "value", value, "closed with a value" )
		check( "cleared", gReturnValue, nil )
		check( "layer gone", GetWindowDepth(), 1 )
	end },

	{ "DisplayDialog hands the table to the dialog and returns its value", function()
		local value = DisplayDialog{ "tests/table_dialog.lua", question = "Sure?" }
		check( "value", value, "answered Sure?" )
		check( "table", gDialogTable.question, "Sure?" )
		check( "cleared", gReturnValue, nil )
		check( "layer gone", GetWindowDepth(), 1 )
	end },

	{ "DisplayDialog without a script opens nothing", function()
		-- It says so in the log, which the test program reads.
		check( "value", DisplayDialog{}, nil )
		check( "empty name", DisplayDialog{ "" }, nil )
		check( "no layer", GetWindowDepth(), 1 )
	end },

	{ "DoMainWindow returns once its layer has gone", function()
		DoMainWindow( "tests/closing_main.lua" )
		check( "depth", GetWindowDepth(), 1 )
		check( "last message", gLastMessage.type, kModalClosed )
	end },

	{ "SwapToModal replaces the top layer's windows", function()
		local id = PushModal( "swapping" )
		Window{ name = "old", w = 10, h = 10 }()
		SwapToModal( "tests/swapped.lua" )
		check( "old gone", GetLabel( "old" ), "old_is_not_found" )
		check( "new there", GetLabel( "new" ), "new_is_not_a_TText_window_or_TButton" )
		PopModal( id )
		WaitForCloseMessage( id )
	end },

	{ "ReadFile returns what the file returns", function()
		local a, b = ReadFile( "tests/returns.lua" )
		check( "values", tostring( a ) .. tostring( b ), "12" )
	end },

	{ "a splash with neither a movie nor a picture leaves no layer", function()
		DisplaySplash( nil, nil, 1000 )
		check( "depth", GetWindowDepth(), 1 )
		DisplaySplash( "cutscenes/missing.swf", nil, 1000 )
		check( "no movie", inMovie, false )
		check( "depth after a movie that cannot play", GetWindowDepth(), 1 )
	end },

	{ "a splash picture stays its time", function()
		local start = GetTimer()
		DisplaySplash( nil, "buttons/up.png", 300 )
		check( "lasted", GetTimer() - start >= 300, true )
		check( "depth", GetWindowDepth(), 1 )
	end },

	{ "a key ends a splash picture early unless the style forbids it", function()
		local start = GetTimer()
		post( kPressAnyKey, "key" )
		DisplaySplash( nil, "buttons/up.png", 5000 )
		check( "ended early", GetTimer() - start < 5000, true )
		SetDefaultStyle{ disableAbort = true }
		start = GetTimer()
		post( kPressAnyKey, "key" )
		DisplaySplash( nil, "buttons/up.png", 300 )
		SetDefaultStyle{}
		check( "not aborted", GetTimer() - start >= 300, true )
		gMessageQueue = {}
	end },
} end

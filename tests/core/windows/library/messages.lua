-- The library's queues and waits: messages read newest first, pauses that
-- keep what arrives, and the closes of modal layers seen while waiting for
-- another one.
ReadFile( "tests/harness.lua" )

return function() run {
	{ "three queued messages are read newest first", function()
		for i, name in ipairs{ "one", "two", "three" } do
			table.insert( gMessageQueue, CreateNamedMessage( kGeneric, name ) )
		end
		local got = WaitForMessage().name .. WaitForMessage().name .. WaitForMessage().name
		check( "order", got, "threetwoone" )
		check( "message holds the last one", message.name, "one" )
		check( "the queue is empty", table.getn( gMessageQueue ), 0 )
	end },

	{ "a pause ends at a key and keeps the other messages in arrival order", function()
		post( kGeneric, "first" )
		post( kGeneric, "second" )
		post( kPressAnyKey, "key" )
		post( kGeneric, "after" )
		local start = GetTimer()
		Pause( 500, true )
		check( "ended early", GetTimer() - start < 500, true )
		check( "kept", queued(), "first second" )
		-- The message after the key is not lost: it comes with the next wait.
		check( "after the key", WaitForMessage( nil, true ).name, "after" )
		gMessageQueue = {}
	end },

	{ "a pause without breakOnKey keeps keys too and lasts its time", function()
		post( kPressAnyKey, "key" )
		post( kGeneric, "later" )
		local start = GetTimer()
		Pause( 200 )
		check( "lasted", GetTimer() - start >= 200, true )
		check( "kept", queued(), "key later" )
		check( "read newest first", WaitForMessage().name, "later" )
		gMessageQueue = {}
	end },

	{ "a close seen while waiting for another layer is remembered", function()
		local a = PushModal( "A" )
		local b = PushModal( "B" )
		-- B goes first: its close arrives while A is awaited.
		PopModal( b )
		post( kCloseWindow, a )
		WaitForCloseMessage( a )
		check( "B remembered", gClosedWindows[ b ], true )
		check( "A is gone", GetWindowDepth(), 1 )
		local start = GetTimer()
		WaitForCloseMessage( b )
		-- It wakes on the next pass without waiting for a message.
		check( "B's wait returns at once", GetTimer() - start <= 10, true )
		check( "B forgotten", gClosedWindows[ b ], nil )
		check( "the last message seen", gLastMessage.type, kModalClosed )
	end },

	{ "FlushMessages empties both queues", function()
		table.insert( gMessageQueue, CreateNamedMessage( kGeneric, "old" ) )
		table.insert( gCommandQueue, function() end )
		post( kGeneric, "arriving" )
		FlushMessages()
		check( "messages", table.getn( gMessageQueue ), 0 )
		check( "commands", table.getn( gCommandQueue ), 0 )
	end },
} end

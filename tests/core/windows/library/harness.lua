-- The library tests' harness. A test script runs as the window script's
-- coroutine in the running engine, and the test program moves the clock and
-- hands the engine events until the script has run all its cases.
--   run{ {name, function}, ... }  runs the cases in order, then says it is done
--   check(name, got, expected)    counts a result; a failure is kept as a line
--   post(type, name)              posts a message that no window takes, so
--                                 that it comes back to the script
gPassed, gFailed, gFailures = 0, 0, {}

function check( name, got, expected )
	if got == expected then
		gPassed = gPassed + 1
	else
		gFailed = gFailed + 1
		table.insert( gFailures, name .. ": got " .. tostring( got ) .. ", expected " .. tostring( expected ) )
	end
end

function post( type, name )
	PostMessage( CreateNamedMessage( type, name ) )
end

-- The names of the queued messages, oldest first.
function queued()
	local names = {}
	for i, m in ipairs( gMessageQueue ) do
		names[ i ] = m.name
	end
	return table.concat( names, " " )
end

function run( cases )
	for i, case in ipairs( cases ) do
		gCase = case[ 1 ]
		case[ 2 ]()
	end
	gDone = true
	-- The coroutine stays, as a screen's script does.
	while true do
		WaitForMessage()
	end
end

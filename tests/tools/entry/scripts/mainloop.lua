-- On the backdrop, asks the player for a winery's name and town and how
-- sweet its wine is, writes the answers to the log and ends the program.
return function()
	MakeDialog{ Bitmap{ name = "backdrop", image = "gui/backdrop.png" } }
	local answer = DisplayDialog{ "scripts/entry.lua", title = "ENTRY_TITLE" }
	DebugOut( "The dialog returned " .. tostring( answer ) )
	PostMessage( CreateNamedMessage( kQuitNow, "" ) )
end

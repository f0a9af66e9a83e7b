-- On the backdrop, asks the player a question in a dialog, writes the
-- answer to the log and ends the program.
return function()
	MakeDialog{ Bitmap{ name = "backdrop", image = "gui/backdrop.png" } }
	local answer = DisplayDialog{ "scripts/question.lua", title = "QUESTION_TITLE", body = "QUESTION_BODY" }
	DebugOut( "The dialog returned " .. tostring( answer ) )
	PostMessage( CreateNamedMessage( kQuitNow, "" ) )
end

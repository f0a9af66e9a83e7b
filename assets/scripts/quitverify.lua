-- Asks whether to quit. On yes a running game is saved first and the
-- program ends; a second close request while the question is open asks
-- nothing more.
if not gAskingToQuit then
	gAskingToQuit = true
	if PlayPopupSound then
		PlayPopupSound()
	end
	local answer = DisplayDialog{ "scripts/question.lua", title = "quit_title", body = "quit_body",
		yes = "quit_yes", no = "quit_no" }
	gAskingToQuit = nil
	if answer == "yes" then
		if SaveBeforeQuit then
			SaveBeforeQuit()
		end
		PostMessage( CreateNamedMessage( kQuitNow, "" ) )
	end
end

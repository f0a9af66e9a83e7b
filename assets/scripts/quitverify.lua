-- Asks whether to quit. On yes a running game is saved first (what the
-- player must be told of the saved games shows before the end) and the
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
		-- A save that failed, told before the game ends.
		if ShowStoreNotices then
			ShowStoreNotices()
		end
		PostMessage( CreateNamedMessage( kQuitNow, "" ) )
	end
end

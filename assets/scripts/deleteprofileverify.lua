-- Asks before the selected player is deleted; on yes the players' screen
-- deletes it (its script function deleteProfile).
local answer = DisplayDialog{ "scripts/question.lua", title = "delete_title", body = "delete_body",
	yes = "delete_yes", no = "delete_no" }
if answer == "yes" and deleteProfile then
	deleteProfile()
end

-- The country's winery is for sale: the offer names its price, and a yes
-- buys it (the scene then opens the new winery).
if PlayPopupSound then
	PlayPopupSound()
end
local answer = DisplayDialog{ "scripts/question.lua", title = "buy_title", body = "#" .. getOfferText(),
	yes = "buy_yes", no = "buy_no" }
if answer == "yes" then
	buyWinery()
end

-- The "Tend the vineyard" button: hired hands raise the vineyard's grapes a
-- day to the winery's hired yield for its price (offered only when that is
-- more than the vineyard yields now and the money covers it), or the player
-- tends it in the vineyard game.
SetPlantingHireValues()
local price = GetHiringPriceViniculture()
local offers = {}
local body
if hireProd > curProd then
	body = GetString( "hire_vineyard_body", tostring( curProd ), tostring( price ), tostring( hireProd ) )
	if availableMoney > price then
		table.insert( offers, { name = "hire", label = "hire_button" } )
	else
		body = body .. " " .. GetString( "hire_short_of_money" )
	end
else
	body = GetString( "hire_vineyard_nothing", tostring( curProd ) )
end
local answer = DisplayDialog{ "scripts/hiredialog.lua", title = "hire_vineyard_title", body = "#" .. body,
	offers = offers, play = IsMinigameBuilt( 1 ) }
if answer == "hire" then
	HireViniculture()
elseif answer == "play" then
	PlayViniculture()
end

-- The "Select the grapes" button: hired sorters raise the wine to a class of
-- stars above its own, each class at its price (only those the money
-- covers), or the player sorts the grapes in the selecting game.
SetSelectingValues()
local offers = {}
for level = curQuality + 1, 5 do
	local price = GetHiringPriceSelecting( level )
	if price <= availableMoney then
		table.insert( offers, { name = "level" .. level,
			label = "#" .. GetString( level == 1 and "hire_selecting_level_one" or "hire_selecting_level", tostring( level ),
			tostring( price ) ) } )
	end
end
local body
if curQuality >= 5 then
	body = GetString( "hire_selecting_nothing", tostring( curQuality ) )
else
	body = GetString( "hire_selecting_body", tostring( curQuality ) )
	if table.getn( offers ) == 0 then
		body = body .. " " .. GetString( "hire_short_of_money" )
	end
end
local answer = DisplayDialog{ "scripts/hiredialog.lua", title = "hire_selecting_title", body = "#" .. body,
	offers = offers, play = IsMinigameBuilt( 2 ) }
if answer == "play" then
	PlaySelecting()
elseif answer and string.sub( answer, 1, 5 ) == "level" then
	HireSelecting( tonumber( string.sub( answer, 6 ) ) )
end

-- The "Press the wine" button: hired pressers raise the bottles a day in
-- the combining's steps, each rate at its price (the next three above the
-- winery's own that the money covers), or the player presses the grapes in
-- the combining game. A rate of n bottles costs
-- combiningMult ^ (n / combiningNInc) x combiningAvPrice x n.
SetCombiningValues()
local function Price( bottles )
	local growth = 1
	for i = 1, math.floor( bottles / combiningNInc ) do
		growth = growth * combiningMult
	end
	return math.floor( growth * combiningAvPrice * bottles )
end

local offers = {}
local prices = {}
local bottles = StartProduction
while table.getn( offers ) < 3 and bottles <= StartProduction + 20 * combiningNInc do
	if bottles > curProd then
		local price = Price( bottles )
		if price <= availableMoney then
			prices[ bottles ] = price
			table.insert( offers, { name = "rate" .. bottles,
				label = "#" .. GetString( "hire_combining_level", tostring( bottles ), tostring( price ) ) } )
		end
	end
	bottles = bottles + combiningNInc
end
local body = GetString( "hire_combining_body", tostring( curProd ) )
if table.getn( offers ) == 0 then
	body = body .. " " .. GetString( "hire_short_of_money" )
end
local answer = DisplayDialog{ "scripts/hiredialog.lua", title = "hire_combining_title", body = "#" .. body,
	offers = offers, play = IsMinigameBuilt( 3 ) }
if answer == "play" then
	PlayCombining()
elseif answer and string.sub( answer, 1, 4 ) == "rate" then
	local chosen = tonumber( string.sub( answer, 5 ) )
	HireCombining( prices[ chosen ], chosen )
end

-- The guild's requests of a career. Every request is a global table named
-- after it; the guild asks it for its texts, for what it wants delivered
-- (condition) and to take the delivery (complete), the goals tab for its
-- reminder and its steps, and the career tests "update" of an accepted
-- request on each step.
--
-- The chain: "italy_waiting_tutorial" waits for the tutorial's end; then
-- three requests in each country, in the order Italy, France, Germany,
-- Portugal, South Africa, each paying money, a piece of the legendary wine
-- (fifteen in all) and what the next request needs; the third request of a
-- country opens the next country. The fifteenth piece teaches the legendary
-- blend, and the last request, back in Italy, asks for it.
--
-- Texts are string-table labels: a request's own texts are "<name>_available",
-- "_pending", "_confirm", "_fulfilled" and "_reminder"; the steps and hints
-- are shared labels filled with the goods.

-- The text of a label, with up to five arguments ("%name%" inserts a label).
local function Text( label, a1, a2, a3, a4, a5 )
	return GetString( label, a1, a2, a3, a4, a5 )
end

local function LabelArg( label )
	return "%" .. label .. "%"
end

-- Goods ----------------------------------------------------------------------
-- { wine = blend, class = least classification, count = bottles, where = country }
-- { seed = grape, count = units, where = a country whose supplier sells it }
-- { supply = supply, count = units, where = ... }
-- { money = dollars }

local function Has( goods )
	if goods.wine then
		return HasThisLot( goods.wine, goods.class, goods.count )
	elseif goods.seed then
		return HasThisSeed( goods.seed, goods.count )
	elseif goods.supply then
		return HasThisSupply( goods.supply, goods.count )
	end
	return GetMoney() >= goods.money
end

local function Take( goods )
	if goods.wine then
		RemoveWine( goods.wine, goods.class, goods.count )
	elseif goods.seed then
		RemoveSeed( goods.seed, goods.count )
	elseif goods.supply then
		RemoveSupply( goods.supply, goods.count )
	else
		RemoveMoney( goods.money )
	end
end

-- The text of a number of stars: one star has its own ("..._star").
local function StarsLabel( label, stars )
	if stars == 1 then
		return string.sub( label, 1, -2 )
	end
	return label
end

local function StepText( goods )
	if goods.wine and goods.class > 0 then
		return Text( StarsLabel( "quest_step_wine_stars", goods.class ), goods.count, LabelArg( goods.wine ), goods.class )
	elseif goods.wine then
		return Text( "quest_step_wine", goods.count, LabelArg( goods.wine ) )
	elseif goods.seed then
		return Text( "quest_step_grapes", goods.count, LabelArg( goods.seed ) )
	elseif goods.supply then
		return Text( "quest_step_supply", goods.count, LabelArg( goods.supply ) )
	end
	return Text( "quest_step_money", goods.money )
end

local function StepHint( goods )
	if goods.wine and goods.class > 0 then
		return Text( StarsLabel( "quest_hint_wine_stars", goods.class ), LabelArg( goods.wine ), LabelArg( goods.where ),
			goods.class )
	elseif goods.wine then
		return Text( "quest_hint_wine", LabelArg( goods.wine ), LabelArg( goods.where ) )
	elseif goods.seed then
		return Text( "quest_hint_grapes", LabelArg( goods.seed ), LabelArg( goods.where ) )
	elseif goods.supply then
		return Text( "quest_hint_supply", LabelArg( goods.supply ), LabelArg( goods.where ) )
	end
	return Text( "quest_hint_money", goods.money )
end

-- The label of the guild's deliver button for what the request wants.
local function DeliverLabel( goods )
	local first = goods[ 1 ]
	if first.wine then
		return "quest_deliver_wine"
	elseif first.money then
		return "quest_deliver_money"
	end
	return "quest_deliver_goods"
end

local function HasAll( goods )
	for i = 1, table.getn( goods ) do
		if not Has( goods[ i ] ) then
			return false
		end
	end
	return true
end

-- A dialog over the scene once the player is back from the guild.
local function PopUp( body )
	QueuePopUp( "scripts/tutorialmodalh.lua', body='" .. body )
end

-- The request's texts as the guild and the goals tab ask for them.
local function AddTexts( request, name )
	request.getAvailableText = function() SetAvailableTxt( Text( name .. "_available" ) ) end
	request.getPendingText = function() SetPendingTxt( Text( name .. "_pending" ) ) end
	request.getConfirmationText = function() SetPendingTxt( Text( name .. "_confirm" ) ) end
	request.getFulfilledText = function() SetFulfilledTxt( Text( name .. "_fulfilled" ) ) end
	request.getReminderText = function() SetReminderTxt( Text( name .. "_reminder" ) ) end
end

local function GoodsStep( goods )
	return {
		condition = function() return Has( goods ) end,
		text = function() return StepText( goods ) end,
		hint = function() return StepHint( goods ) end,
	}
end

-- What a delivered request gives: money, a piece of the legendary wine,
-- blends, wineries and countries, the next requests and a word about them.
local function Reward( r )
	if r.money and r.money > 0 then
		GiveMoney( r.money )
	end
	GiveVinoUltimaePiece()
	UpdateVinoUltimaePieces()
	for i = 1, table.getn( r.blends or {} ) do
		GiveBlend( r.blends[ i ] )
	end
	if r.country then
		UnlockLocation( r.country )
		UnlockWinery( r.country )
	end
	for i = 1, table.getn( r.next or {} ) do
		UnlockQuest( r.next[ i ][ 1 ], r.next[ i ][ 2 ] )
	end
	if r.popup then
		PopUp( r.popup )
	end
end

-- A guild request: { name, goods = { ... }, reward = { money, blends,
-- country, next = { { country, request } }, popup } }.
local function Request( d )
	-- What the request wants stays readable beside its functions.
	local request = { name = d.name, goods = d.goods }
	AddTexts( request, d.name )
	request.steps = {}
	for i = 1, table.getn( d.goods ) do
		request.steps[ i ] = GoodsStep( d.goods[ i ] )
	end
	request.condition = function()
		if HasAll( d.goods ) then
			SetCondition( DeliverLabel( d.goods ) )
		else
			SetCondition( "" )
		end
	end
	request.accept = function()
		SetComplete( false )
	end
	-- The delivery: all of it or nothing.
	request.complete = function()
		if not HasAll( d.goods ) then
			SetComplete( false )
			return
		end
		for i = 1, table.getn( d.goods ) do
			Take( d.goods[ i ] )
		end
		SetComplete( true )
		Reward( d.reward )
		if d.finish then
			d.finish()
		end
	end
	_G[ d.name ] = request
	return request
end

-- The first request: the guild waits until the apprenticeship is over -----------

-- The tutorial's lessons as steps; the tutorial marks each one done.
local function LessonStep( item, label )
	return {
		condition = function() return HasItem( item ) end,
		text = function() return Text( label ) end,
		hint = function() return Text( label .. "_hint" ) end,
	}
end

italy_waiting_tutorial = {
	name = "italy_waiting_tutorial",
	steps = {
		LessonStep( "lesson_winery", "lesson_winery" ),
		LessonStep( "lesson_blend", "lesson_blend" ),
		LessonStep( "lesson_supplies", "lesson_supplies" ),
		LessonStep( "lesson_produce", "lesson_produce" ),
		LessonStep( "lesson_sell", "lesson_sell" ),
		LessonStep( "lesson_guild", "lesson_guild" ),
		LessonStep( "lesson_travel", "lesson_travel" ),
	},
	condition = function() SetCondition( "" ) end,
	update = function() return HasItem( "tutorial_done" ) end,
	complete = function()
		UnlockQuest( "italy", "italy_house_wine" )
		PopUp( "quest_guild_has_work" )
	end,
}
AddTexts( italy_waiting_tutorial, "italy_waiting_tutorial" )

-- Italy ----------------------------------------------------------------------

Request{ name = "italy_house_wine",
	goods = { { wine = "chianti", class = 0, count = 12, where = "italy" } },
	reward = { money = 600, blends = { "barbera_d_asti", "pinot_grigio_veneto" },
		next = { { "italy", "italy_barbera" } } } }

Request{ name = "italy_barbera",
	goods = { { wine = "barbera_d_asti", class = 2, count = 15, where = "italy" } },
	reward = { money = 1200, blends = { "super_tuscan", "barolo" }, next = { { "italy", "italy_super_tuscan" } } } }

Request{ name = "italy_super_tuscan",
	goods = { { wine = "super_tuscan", class = 3, count = 10, where = "italy" } },
	reward = { money = 2000, blends = { "bordeaux_rouge" }, country = "france",
		next = { { "france", "france_bordeaux" } }, popup = "quest_open_france" } }

-- France ---------------------------------------------------------------------

Request{ name = "france_bordeaux",
	goods = { { wine = "bordeaux_rouge", class = 1, count = 15, where = "france" } },
	reward = { money = 1800, blends = { "loire_blanc", "champagne" }, next = { { "france", "france_champagne" } } } }

Request{ name = "france_champagne",
	goods = { { wine = "champagne", class = 3, count = 12, where = "france" } },
	reward = { money = 3000, blends = { "cotes_du_rhone", "grand_cru_bordeaux" },
		next = { { "france", "france_grand_cru" } } } }

Request{ name = "france_grand_cru",
	goods = { { wine = "grand_cru_bordeaux", class = 4, count = 10, where = "france" } },
	reward = { money = 4500, blends = { "riesling_kabinett" }, country = "germany",
		next = { { "germany", "germany_riesling" } }, popup = "quest_open_germany" } }

-- Germany --------------------------------------------------------------------

Request{ name = "germany_riesling",
	goods = { { wine = "riesling_kabinett", class = 1, count = 20, where = "germany" } },
	reward = { money = 2200, blends = { "liebfraumilch" }, next = { { "germany", "germany_harvest" } } } }

Request{ name = "germany_harvest",
	goods = { { seed = "riesling", count = 40, where = "germany" },
		{ supply = "capsules", count = 20, where = "france" } },
	reward = { money = 2500, blends = { "eiswein" }, next = { { "germany", "germany_eiswein" } } } }

Request{ name = "germany_eiswein",
	goods = { { wine = "eiswein", class = 4, count = 8, where = "germany" } },
	reward = { money = 6000, blends = { "vinho_verde" }, country = "portugal",
		next = { { "portugal", "portugal_vinho_verde" } }, popup = "quest_open_portugal" } }

-- Portugal -------------------------------------------------------------------

Request{ name = "portugal_vinho_verde",
	goods = { { wine = "vinho_verde", class = 1, count = 20, where = "portugal" } },
	reward = { money = 2500, blends = { "douro_tinto" }, next = { { "portugal", "portugal_douro" } } } }

Request{ name = "portugal_douro",
	goods = { { wine = "douro_tinto", class = 3, count = 15, where = "portugal" } },
	reward = { money = 3500, blends = { "porto" }, next = { { "portugal", "portugal_porto" } } } }

Request{ name = "portugal_porto",
	goods = { { wine = "porto", class = 4, count = 10, where = "portugal" } },
	reward = { money = 6500, blends = { "cape_chenin", "pinotage_reserve" }, country = "south_africa",
		next = { { "south_africa", "south_africa_pinotage" } }, popup = "quest_open_south_africa" } }

-- South Africa ---------------------------------------------------------------

Request{ name = "south_africa_pinotage",
	goods = { { wine = "pinotage_reserve", class = 2, count = 15, where = "south_africa" } },
	reward = { money = 3500, blends = { "cape_blend" }, next = { { "south_africa", "south_africa_fund" } } } }

Request{ name = "south_africa_fund",
	goods = { { money = 8000 } },
	reward = { next = { { "south_africa", "south_africa_grand_tasting" } } } }

Request{ name = "south_africa_grand_tasting",
	goods = { { wine = "barolo", class = 5, count = 4, where = "italy" },
		{ wine = "grand_cru_bordeaux", class = 5, count = 4, where = "france" },
		{ wine = "eiswein", class = 5, count = 4, where = "germany" },
		{ wine = "porto", class = 5, count = 4, where = "portugal" },
		{ wine = "cape_blend", class = 5, count = 4, where = "south_africa" } },
	reward = { money = 10000, next = { { "italy", "italy_vino_ultimae" } }, popup = "quest_vino_ultimae_ready" } }

-- The legendary wine ---------------------------------------------------------

-- Its fifteen pieces are collected: bottling it ends the career's story.
local ultimae = Request{ name = "italy_vino_ultimae",
	goods = { { wine = "vino_ultimae", class = 0, count = 3, where = "italy" } },
	reward = {} }
ultimae.complete = function()
	local goods = { wine = "vino_ultimae", class = 0, count = 3 }
	if not Has( goods ) then
		SetComplete( false )
		return
	end
	Take( goods )
	SetComplete( true )
	CompleteVinoUltimae()
end

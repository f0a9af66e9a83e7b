-- The career's tutorial: it leads a new winemaker through the first steps
-- in Italy, one chapter at a time. The career runs this file once and then
-- resumes the function it returns once per step of the game; the function
-- yields whenever it waits for the player. Each chapter shows its task in
-- the goals tab, points with the arrow at what to click on the screen the
-- player is on and draws a note beside it; it ends when the game's state
-- shows that the player did it, and marks the lesson the guild's first
-- request lists. A later run starts at the chapter the saved game names.

-- The blends by number, as data/blend.xml lists them.
local kBlends = { "chianti", "pinot_grigio_veneto", "barbera_d_asti", "super_tuscan", "barolo",
	"bordeaux_rouge", "loire_blanc", "cotes_du_rhone", "champagne", "grand_cru_bordeaux",
	"riesling_kabinett", "liebfraumilch", "eiswein", "vinho_verde", "douro_tinto", "porto",
	"cape_chenin", "pinotage_reserve", "cape_blend", "vino_ultimae" }

-- Where the arrow points at a building of a country scene: above its roof,
-- pointing down, in the career's frame (the scene stands 26 pixels down).
local kBuildingArrows = {
	italy = { winery = { 349, 112 }, cellar = { 578, 219 }, guild = { 804, 39 }, supplier = { 147, 298 },
		port = { 786, 303 } },
	france = { winery = { 379, 52 }, cellar = { 606, 225 }, guild = { 164, 77 }, supplier = { 229, 322 },
		port = { 792, 341 } },
	germany = { winery = { 305, 62 }, cellar = { 124, 287 }, guild = { 539, 73 }, supplier = { 309, 332 },
		port = { 770, 314 } },
	portugal = { winery = { 399, 120 }, cellar = { 152, 239 }, guild = { 738, 18 }, supplier = { 539, 272 },
		port = { 269, 344 } },
	south_africa = { winery = { 447, 110 }, cellar = { 706, 247 }, guild = { 168, 107 }, supplier = { 279, 322 },
		port = { 796, 311 } },
}

-- The screen each building opens.
local kBuildingStates = { winery = "viewing_winery", cellar = "viewing_cellar", guild = "viewing_guild",
	supplier = "viewing_supplier", port = "viewing_worldmap" }

-- The arrow on the screens themselves: the production screen's "Change
-- blend" button under the bottle, the first offer of the supplier's stock
-- list (its top edge, left of the list's title), the cellar's stock list,
-- the guild's request tab and France's stamp on the world map.
local kScreenArrows = {
	viewing_winery = { "left", 254, 408 },
	viewing_supplier = { "down", 84, 26 },
	viewing_cellar = { "down", 60, 44 },
	viewing_guild = { "down", 790, 62 },
	viewing_worldmap = { "down", 342, 185 },
}

-- The goals tab's "Next day" button, in the tab bar along the screen's foot.
local kNextDayArrow = { "down", 80, 628 }

local function Note( name )
	return "scripts/tutorial/" .. name .. ".lua"
end

-- The way back to the scene, on the screen the player is on: the supplier's
-- note stands on its shelves and the cellar's on its wall, clear of the
-- lists and headings they would hide.
local function BackToScene()
	if GetState() == "viewing_supplier" then
		return Note( "back_to_scene_shop" )
	elseif GetState() == "viewing_cellar" then
		return Note( "back_to_scene_cellar" )
	end
	return Note( "back_to_scene" )
end

-- What the tutorial shows ---------------------------------------------------

local shownState = nil
local shownNote = nil
local shownArrow = nil
local stepsShown = 0

local function ClearGuide()
	DestroyTutorialPointer()
	DestroyTutorialWindow()
	shownState, shownNote, shownArrow = nil, nil, nil
end

-- Shows the arrow ({ direction, x, y } or nil) and the note (a file or nil)
-- for the current screen. A screen built anew covers what was drawn before,
-- so both are drawn again whenever the screen changes; the arrow is placed
-- again now and then, which costs nothing visible.
local function Show( arrow, note )
	local state = GetState()
	local arrowKey = ""
	if arrow then
		arrowKey = arrow[ 1 ] .. " " .. arrow[ 2 ] .. " " .. arrow[ 3 ]
	end
	stepsShown = stepsShown + 1
	if state ~= shownState or note ~= shownNote then
		DestroyTutorialWindow()
		if note then
			DrawTutorialWindow( note )
		end
		shownNote = note
	end
	if state ~= shownState or arrowKey ~= shownArrow or stepsShown >= 30 then
		DestroyTutorialPointer()
		if arrow then
			SetTurorialPointer( arrow[ 1 ], arrow[ 2 ], arrow[ 3 ] )
		end
		shownArrow = arrowKey
		stepsShown = 0
	end
	shownState = state
end

-- Where to go for a building of Italy: its arrow on the scene, the note of
-- its screen there, or the way back to the scene or to Italy.
local function GuideTo( building, noteOnScene, noteInside )
	local state = GetState()
	local scene = GetScene()
	if state == kBuildingStates[ building ] then
		Show( kScreenArrows[ state ], Note( noteInside ) )
	elseif state == "viewing_worldmap" then
		if scene == "italy" then
			Show( nil, Note( "stay_in_italy" ) )
		else
			Show( nil, Note( "choose_italy" ) )
		end
	elseif state ~= "viewing_scene" then
		Show( nil, BackToScene() )
	elseif scene ~= "italy" then
		Show( { "down", kBuildingArrows[ scene ].port[ 1 ], kBuildingArrows[ scene ].port[ 2 ] },
			Note( "go_to_italy" ) )
	else
		local place = kBuildingArrows.italy[ building ]
		Show( { "down", place[ 1 ], place[ 2 ] }, Note( noteOnScene ) )
	end
end

-- A dialog over the game, opened by the main script.
local function Dialog( body )
	QueueFunction( function() DisplayDialog{ "scripts/tutorialmodalh.lua", body = body } end )
end

-- The blend the Italian winery bottles, by name; nil before one is chosen.
local function ItalianBlend()
	return kBlends[ GetProducedBlendType( "italy" ) ]
end

-- The chapters ---------------------------------------------------------------
-- name: what the saved game keeps; task: the goals tab's line; start: run
-- once when the chapter begins; guide: run on each step until done holds;
-- lesson: the item that marks the lesson learnt.

local visitedGuild = false
local moneyBeforeSale = 0
local stockBeforeShopping = 0

local kChapters = {
	{ name = "chapter1", task = "task_buy_winery", lesson = "lesson_winery",
		start = function()
			-- The way out stays open from the first day: a second country
			-- waits on the world map.
			RemoveItem( "lock_travel" )
			UnlockWinery( "italy" )
			UnlockLocation( "france" )
			Dialog( "tut_welcome" )
		end,
		guide = function() GuideTo( "winery", "buy_winery", "choose_blend" ) end,
		done = function() return OwnsWinery( "italy" ) end },

	{ name = "chapter2", task = "task_choose_blend", lesson = "lesson_blend",
		guide = function() GuideTo( "winery", "enter_winery", "choose_blend" ) end,
		done = function() return GetProducedBlendType( "italy" ) > 0 end },

	{ name = "chapter3", task = "task_buy_supplies", lesson = "lesson_supplies",
		start = function() stockBeforeShopping = GetItemsQty() end,
		guide = function() GuideTo( "supplier", "visit_supplier", "buy_supplies" ) end,
		done = function() return GetItemsQty() > stockBeforeShopping end },

	{ name = "chapter4", task = "task_produce", lesson = "lesson_produce",
		start = function()
			-- The guild's welcome gift: grapes for the first bottles.
			GiveSeed( "sangiovese", 10 )
			SetTab( "goals" )
		end,
		guide = function()
			local blend = ItalianBlend()
			if blend and not HasEnoughSupplies( blend ) then
				GuideTo( "supplier", "need_supplies", "buy_supplies" )
			elseif GetState() == "viewing_scene" or GetState() == "viewing_winery" then
				Show( kNextDayArrow, Note( "skip_day" ) )
			else
				Show( nil, BackToScene() )
			end
		end,
		done = function()
			local blend = ItalianBlend()
			return blend ~= nil and HasThisLot( blend, 0, 1 )
		end },

	{ name = "chapter5", task = "task_sell", lesson = "lesson_sell",
		start = function() moneyBeforeSale = GetMoney() end,
		guide = function() GuideTo( "cellar", "visit_cellar", "sell_wine" ) end,
		done = function() return GetMoney() > moneyBeforeSale end },

	{ name = "chapter6", task = "task_guild", lesson = "lesson_guild",
		start = function() visitedGuild = false end,
		guide = function()
			if GetState() == "viewing_guild" then
				visitedGuild = true
			end
			GuideTo( "guild", "visit_guild", "guild_requests" )
		end,
		done = function() return visitedGuild and GetState() ~= "viewing_guild" end },

	{ name = "chapter7", task = "task_travel", lesson = "lesson_travel",
		guide = function()
			local state = GetState()
			if state == "viewing_worldmap" then
				Show( kScreenArrows.viewing_worldmap, Note( "choose_france" ) )
			elseif state ~= "viewing_scene" then
				Show( nil, BackToScene() )
			else
				local place = kBuildingArrows.italy.port
				Show( { "down", place[ 1 ], place[ 2 ] }, Note( "visit_port" ) )
			end
		end,
		done = function() return GetScene() ~= "italy" end },

	-- The logo editor opens over the game; Accept or Cancel gives
	-- "close_custom_logo" for the "open_custom_logo" the opening gave.
	{ name = "chapter_logo", task = "task_logo", lesson = "lesson_logo",
		start = function()
			RemoveItem( "close_custom_logo" )
			OpenLogoEditor()
		end,
		guide = function() end,
		done = function() return HasItem( "close_custom_logo" ) end },
}

-- The chapter to start with: the saved one, else the first.
local function FirstChapter()
	local saved = LoadTutorialChapter()
	for i = 1, table.getn( kChapters ) do
		if kChapters[ i ].name == saved then
			return i
		end
	end
	return 1
end

local function RunChapter( chapter )
	currentTask = { name = chapter.name }
	SaveTutorialChapter()
	SetTaskText( chapter.task )
	if chapter.start then
		chapter.start()
	end
	while not chapter.done() do
		chapter.guide()
		coroutine.yield()
	end
	ClearGuide()
	GiveItem( chapter.lesson )
end

return function()
	-- The tutorial begins once the player looks at a country.
	while GetState() ~= "viewing_scene" do
		coroutine.yield()
	end
	for i = FirstChapter(), table.getn( kChapters ) do
		RunChapter( kChapters[ i ] )
	end
	DisableTaskText()
	currentTask = nil
	GiveItem( "tutorial_done" )
	SetTutorialCompleted()
	Dialog( "tut_finished" )
end

// A game in a small world of its own: three grape kinds and four blends from
// the test's data files, the calendar, the player state (the one instance)
// and the career's stand-ins linked to it.
#pragma once

#include "CareerDoubles.h"
#include "CatalogFixture.h"
#include "StockText.h"

#include "state/TWinery.h"
#include "state/saves/TProfileManager.h"

#include <string>

// "red" (1): 2 merlot and 1 sangiovese; 2 bottles and a cork; price 10.
// "white" (2): 1 trebbiano; a bottle; price 20.
// "mystery" (3): a grape the grape file lacks; price 30.
// "vino_ultimae" (4): the legendary blend.
inline const char kTestBlends[] = R"(<data>
  <red><recipe><merlot/><sangiovese/><merlot/></recipe><maintenance bottles="2" corks="1"/><avgprice>10</avgprice></red>
  <white><recipe><trebbiano/></recipe><maintenance bottles="1"/><avgprice>20</avgprice></white>
  <mystery><recipe><merlot/><nebbiolo/></recipe><maintenance bottles="1"/><avgprice>30</avgprice></mystery>
  <vino_ultimae><recipe><merlot/></recipe><avgprice>100</avgprice></vino_ultimae>
</data>
)";

constexpr uint8_t kRed = 1, kWhite = 2, kMystery = 3, kLegendary = 4;

// Italy's vineyard yields sangiovese; France's element lacks its numbers.
inline const char kTestWineries[] = R"(<data>
  <italy grape="sangiovese" viniculture_hire_value="300" viniculture_hire_production="10" seedbed_rows="3"/>
  <france grape="merlot"/>
</data>
)";

// Tickets from Italy: France 150, the story's "_lost_valley" 10; Germany's
// route is written under Germany.
inline const char kTestWorldMap[] = R"(<data><places>
  <italy><prices france="150" _lost_valley="10"/></italy>
  <france/>
  <germany><prices italy="400"/></germany>
</places></data>
)";

class PlayerStateTest : public CatalogTest {
protected:
    PlayerStateTest()
    {
        PutGrapes({"merlot", "sangiovese", "trebbiano"});
        PutData("blend.xml", kTestBlends);
        PutData("wineries.xml", kTestWineries);
        PutData("worldmap.xml", kTestWorldMap);
        LoadGrapeKinds();
        LoadBlends();
        CreateGameCalendar();
        CreatePlayerState();
        mWorld.Link(Player());
    }
    ~PlayerStateTest() override
    {
        DestroyPlayerState();
        DestroyGameCalendar();
        // The player state made the profile store, on no settings.
        DestroyProfileManager();
    }

    static TPlayerState& Player() { return *GetPlayerState(); }
    static TGameCalendar& Calendar() { return *GetGameCalendar(); }

    // A bought winery producing the blend at the bottles per day.
    static TWinery* BuyWinery(const char* name, uint8_t blend, uint32_t perDay)
    {
        auto* winery = new TWinery;
        Player().LoadWineryDefinition(name, winery);
        winery->SetLot(Lot(0, blend, int(perDay)));
        winery->SetStage(blend ? 1 : 0);
        return winery;
    }

    static std::string Stock() { return Dump(Player().GetInventory()); }

    CareerWorld mWorld;
};

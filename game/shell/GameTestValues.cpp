#include "shell/GameTestValues.h"

#include "career/TCarreer.h"
#include "minigames/combining/TCombiningGrapes.h"
#include "minigames/selecting/TSelectingGrapes.h"
#include "minigames/vineyard/TViniculture.h"
#include "platform/app/TestQueries.h"
#include "production/TWineryWindow.h"
#include "state/BlendCatalog.h"
#include "state/TGameCalendar.h"
#include "state/TPlayerState.h"
#include "state/TWinery.h"
#include "state/saves/TProfileManager.h"

namespace {

TCombiningGrapes* RunningPress()
{
    TCarreer* career = TCarreer::GetInstance();
    auto* screen = career ? WindowCast<TWineryWindow>(career->GetCurrentScreen()) : nullptr;
    return screen ? WindowCast<TCombiningGrapes>(screen->GetRunningGame()) : nullptr;
}

// "combining": the running press as "STATE SELECTED RIGHT,TOP ORDER ROWS":
// its state, 1 while a grape is selected, the grid's top-right corner on
// the screen, the recipe's kinds ("1,1,3") and the rows from the top,
// "/"-separated, each its kinds from column 0 (the right) or "-".
TString PressValue(TCombiningGrapes* game)
{
    TCombiningBoard* board = game->GetBoard();
    if (!board)
        return TString();
    const TRect corner = board->GetCellRect(0, 0);
    TString order;
    const TBlend* blend = GetBlend(game->GetWineLot().mKind.mBlend);
    for (size_t i = 0; blend && i < blend->mRecipe.size(); ++i)
        order += TString::Format("%s%d", i ? "," : "", int(blend->mRecipe[i]));
    TString rows;
    for (int r = 0; r < TCombiningBoard::kRows; ++r) {
        TString line;
        if (const TGrapeLine* grapes = board->GetRow(r))
            for (int k = 0; k < grapes->GetCount(); ++k)
                line += TString::Format("%s%d", k ? "," : "", grapes->Get(k) ? int(grapes->Get(k)->GetKind()) : -1);
        rows += TString::Format("%s%s", r ? "/" : "", line.IsEmpty() ? "-" : line.CStr());
    }
    return TString::Format("%d %d %d,%d %s %s", board->GetState(), board->GetSelected() ? 1 : 0, corner.right,
                           corner.top, order.CStr(), rows.CStr());
}

}  // namespace

// Each value asks only its own owner: reading one must change nothing.
TString GameTestValue(const TString& name)
{
    // "combining:bottles": the bottles the running press has made.
    if (name == "combining" || name == "combining:bottles") {
        TCombiningGrapes* game = RunningPress();
        if (!game)
            return TString();
        return name == "combining" ? PressValue(game) : TString::Format("%d", game->GetResult());
    }
    if (name == "state" || name == "scene") {
        TCarreer* career = TCarreer::GetInstance();
        if (!career)
            return TString();
        return name == "state" ? career->GetState() : career->GetScene();
    }
    if (name == "money") {
        TPlayerState* player = GetPlayerState();
        return player ? TString::Format("%d", player->GetMoney()) : TString();
    }
    if (name == "day") {
        TGameCalendar* calendar = GetGameCalendar();
        return calendar ? TString::Format("%u", unsigned(calendar->GetDay())) : TString();
    }
    if (name == "player")
        return GetProfileManager()->GetActiveProfileName();
    if (name == "wines") {
        TPlayerState* player = GetPlayerState();
        if (!player)
            return TString();
        TString lots;
        for (const auto& [kind, bottles] : player->GetInventory().GetWines())
            lots += TString::Format("%s%d/%d:%d", lots.IsEmpty() ? "" : " ", int(kind.mBlend),
                                    int(kind.mClassification), bottles);
        return lots;
    }
    if (name == "chapter") {
        TCarreer* career = TCarreer::GetInstance();
        return career ? career->GetCurrentTaskName() : TString();
    }
    // "vineyard:rows": the running vineyard's rows and their needs;
    // "vineyard:round": the last round's play time (ms) and grapes a day.
    if (name == "vineyard:rows") {
        auto* game = WindowCast<TViniculture>(FindShownWindow("viniculture"));
        return game && !game->IsTutorial() ? game->DescribeRows() : TString();
    }
    if (name == "vineyard:round") {
        const TViniculture::Round round = TViniculture::GetLastRound();
        return TString::Format("%d %d", round.elapsed, round.result);
    }
    // "winery:italy": the owned winery's blend name, class and bottles a
    // day, as "chianti 0 5" ("none 0 0" without a blend).
    const TString winery("winery:");
    if (name.Length() > winery.Length() && name.Mid(0, winery.Length()) == winery) {
        TPlayerState* player = GetPlayerState();
        TWinery* owned = player ? player->FindWinery(name.Mid(winery.Length())) : nullptr;
        if (!owned)
            return TString();
        const TWineLot& lot = owned->GetLot();
        const TBlend* blend = GetBlend(lot.mKind.mBlend);
        return TString::Format("%s %d %u", blend ? blend->mName.CStr() : "none", int(lot.mKind.mClassification),
                               unsigned(lot.mQuantity));
    }
    // "grapes:italy": the owned winery's grapes a day.
    const TString grapes("grapes:");
    if (name.Length() > grapes.Length() && name.Mid(0, grapes.Length()) == grapes) {
        TPlayerState* player = GetPlayerState();
        TWinery* owned = player ? player->FindWinery(name.Mid(grapes.Length())) : nullptr;
        return owned ? TString::Format("%d", owned->GetGrapesProduction()) : TString();
    }
    // "wine:chianti:2": the bottles in stock of exactly that blend and class.
    const TString wine("wine:");
    if (name.Length() > wine.Length() && name.Mid(0, wine.Length()) == wine) {
        TPlayerState* player = GetPlayerState();
        const TString kind = name.Mid(wine.Length());
        const int colon = kind.FindChar(':');
        if (!player || colon <= 0)
            return TString();
        const uint8_t blend = GetBlendId(kind.Mid(0, colon));
        const int classification = kind.Mid(colon + 1).ToInt();
        for (const auto& [lot, bottles] : player->GetInventory().GetWines())
            if (lot.mBlend == blend && lot.mClassification == classification)
                return TString::Format("%d", bottles);
        return blend ? TString("0") : TString();
    }
    // "records:italy": for the owned winery's blend, its production setting
    // there ("setting 2 5": class and bottles a day) and the blend's quality
    // record ("record 2", "record none").
    const TString records("records:");
    if (name.Length() > records.Length() && name.Mid(0, records.Length()) == records) {
        TPlayerState* player = GetPlayerState();
        TWinery* owned = player ? player->FindWinery(name.Mid(records.Length())) : nullptr;
        if (!owned)
            return TString();
        const uint8_t blend = owned->GetLot().mKind.mBlend;
        const ProductionSetting setting = player->GetProductionSetting(name.Mid(records.Length()), blend);
        const auto& qualities = player->GetQualityRecords();
        const auto record = qualities.find(blend);
        return TString::Format("setting %d %d record %s", setting.mQuality, setting.mQuantity,
                               record == qualities.end() ? "none" : TString::Format("%d", int(record->second)).CStr());
    }
    // "selecting": the selecting game's state, stars, swaps and table, for a
    // player that reads the table and plays it by the mouse.
    if (name == "selecting") {
        TCarreer* career = TCarreer::GetInstance();
        auto* screen = career ? WindowCast<TWineryWindow>(career->GetCurrentScreen()) : nullptr;
        auto* game = screen ? WindowCast<TSelectingGrapes>(screen->GetRunningGame()) : nullptr;
        return game ? game->Describe() : TString();
    }
    // "supply:corks", "seed:merlot": the units of the item in stock.
    for (const char* kind : {"supply:", "seed:"}) {
        const TString prefix(kind);
        if (name.Length() <= prefix.Length() || name.Mid(0, prefix.Length()) != prefix)
            continue;
        TPlayerState* player = GetPlayerState();
        if (!player)
            return TString();
        const TString item = name.Mid(prefix.Length());
        const TInventoryStore& stock = player->GetInventory();
        return TString::Format("%d", kind[1] == 'u' ? stock.GetSupplyQuantity(item) : stock.GetSeedQuantity(item));
    }
    return TString();
}

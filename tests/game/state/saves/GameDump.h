// Every field of a game that a saved game keeps, as lines of text, so that
// two games compare field by field and a difference names its field.
#pragma once

#include "game/state/CareerDoubles.h"

#include "state/TGameCalendar.h"
#include "state/TPlayerState.h"
#include "state/TWinery.h"
#include "state/saves/TProfileManager.h"

#include <sstream>
#include <string>

// Writes the state of a running game into one string, a labelled line or group of lines at a time,
// and changes nothing. It reads the player state, the career double, the calendar and the profile
// store, so these must belong to the same run. The save round trip takes one dump after saving and
// another in a second process after loading, and compares the two strings whole. A new saved field
// is covered by that comparison only once a line here prints it.
inline std::string DumpGame(TPlayerState& player, CareerDouble& career)
{
    std::ostringstream out;
    // The brackets make outer blanks and empty strings visible: an empty name is written as [] and
    // a name with a leading blank as [ x].
    auto text = [](const TString& value) { return "[" + std::string(value.CStr()) + "]"; };
    out << "money " << player.GetMoney() << " income " << player.GetTotalIncome() << "\n";
    // Without a calendar the date line is left out, so two dumps also differ when only one of the
    // games had a calendar.
    if (TGameCalendar* calendar = GetGameCalendar())
        out << "date week " << calendar->GetWeek() << " day " << calendar->GetDay() << "\n";
    // The three minigame flags are written without a separator, so true, false, true reads as 101.
    out << "scene " << text(player.GetCurrentScene()) << " career scene " << text(career.mScene) << " state "
        << career.mStateIndex << " minigames " << career.mMinigames[0] << career.mMinigames[1]
        << career.mMinigames[2] << " over " << career.mGameOver << "\n";
    for (const auto& [name, winery] : player.GetWineries()) {
        const TWineLot& lot = winery->GetLot();
        out << "winery " << text(name) << " blend " << int(lot.mKind.mBlend) << " class "
            << int(lot.mKind.mClassification) << " per day " << lot.mQuantity << " total "
            << winery->GetTotalProduction() << " stage " << winery->GetStage() << " grapes stage "
            << winery->GetGrapesStage() << " grapes " << winery->GetGrapesProduction() << " paused "
            << winery->IsPaused() << " grape " << text(winery->GetGrapeVariety()) << " hire "
            << winery->GetHireValue() << "/" << winery->GetHireProduction() << "\n";
    }
    for (const TString& name : player.GetUnlockedWineries())
        out << "unlocked " << text(name) << "\n";
    // The cast matters because a uint8_t goes to a stream as a character: blend 7 would be written
    // as a control character, not as the digit 7.
    for (uint8_t blend : player.GetKnownBlends())
        out << "blend " << int(blend) << "\n";
    out << "legendary " << player.IsVinoUltimaeComplete() << " pieces " << player.GetVinoUltimaePieces()
        << " top quality " << player.GetTopQualityCount() << "\n";
    for (const auto& [name, country] : player.GetCountries()) {
        out << "country " << text(name) << " state " << country.mState << "\n";
        // Requests follow their country in list order, so a changed order counts as a difference
        // too.
        for (const QuestStatus& request : country.mRequests)
            out << "  request " << text(request.mQuest) << " " << request.mState << "\n";
    }
    const TInventoryStore& stock = player.GetInventory();
    for (const auto& [name, count] : stock.GetSupplies())
        out << "supply " << text(name) << " " << count << "\n";
    for (const auto& [name, count] : stock.GetSeeds())
        out << "seed " << text(name) << " " << count << "\n";
    for (const TString& name : stock.GetItems())
        out << "item " << text(name) << "\n";
    // The blend is written first, while the braces of WineKind take the classification first: 14
    // bottles of WineKind{3, 2} read as wine 2/3 14.
    for (const auto& [kind, count] : stock.GetWines())
        out << "wine " << int(kind.mBlend) << "/" << int(kind.mClassification) << " " << count << "\n";
    for (const auto& [blend, quality] : player.GetQualityRecords())
        out << "quality " << int(blend) << " " << int(quality) << "\n";
    for (const auto& [supply, record] : player.GetSupplyPriceRecords())
        out << "supply price " << text(supply) << " " << text(record.mCountry) << " " << record.mPrice << "\n";
    for (const auto& [kind, record] : player.GetPriceRecords())
        out << "price " << int(kind.mBlend) << "/" << int(kind.mClassification) << " " << text(record.mCountry)
            << " " << record.mPrice << "\n";
    for (const auto& [key, count] : player.GetLocationKeyMap())
        out << "location key " << text(key) << " " << count << "\n";
    for (const auto& [key, count] : player.GetQuestKeyMap())
        out << "quest key " << text(key) << " " << count << "\n";
    // A winery whose inner map is empty writes no line and so looks the same as a winery without
    // an entry.
    for (const auto& [winery, blends] : player.GetProductionSettings())
        for (const auto& [blend, setting] : blends)
            out << "production " << text(winery) << " " << int(blend) << " " << setting.mQuality << " "
                << setting.mQuantity << "\n";
    // The chapter comes from the profile store, not from the player state, so it is the one of the
    // document the store holds at this moment.
    out << "tutorial done " << player.IsTutorialCompleted() << " chapter "
        << text(GetProfileManager()->LoadTutorialChapter()) << " free saved " << player.IsFreeModeSaved() << "\n";
    const LogoInfo& logo = player.GetLogo();
    out << "logo " << text(logo.mBackground) << text(logo.mOrnament) << text(logo.mTextStyle)
        << text(logo.mCompanyName) << text(logo.mTextColors) << " scroll " << logo.mTextScroll << " at "
        << logo.mPosX << "," << logo.mPosY << " size " << logo.mTextSize << " created " << int(logo.mLogoCreated)
        << "\n";
    return out.str();
}

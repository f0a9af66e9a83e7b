/*
 * Builds the two texts from the player state, the blend catalogue, the price file and the quest
 * script. HintText looks for an open step among the accepted requests and turns to AdviceText only
 * when it finds none; AdviceText picks the blend and asks FindBestMarket where to sell it.
 * Everything is read afresh on each call, and without a player state both texts end as the idle
 * hint.
 */
#include "career/GoalsAdvice.h"

#include "state/GameText.h"
#include "career/QuestSteps.h"
#include "career/TCarreer.h"
#include "state/BlendCatalog.h"
#include "state/DataFile.h"
#include "state/TPlayerState.h"
#include "state/WinePrices.h"


namespace {

constexpr const char* kIdleHint = "giusepe_idle_hint";
constexpr const char* kSellHint = "giusepe_sell_hint";

// The hint of the quest's first step not yet done; false when every step is.
bool CurrentStepHint(const TString& quest, TString& hint)
{
    TCarreer* career = TCarreer::GetInstance();
    // Without a controller, a quest script or a table for the quest there are no steps, so the
    // loop does not run and the result is false.
    TQuestSteps steps(career ? career->GetQuestScript() : nullptr, quest);
    for (int step = 0; step < steps.GetStepCount(); ++step) {
        if (steps.IsStepPassed(step))
            continue;
        hint = steps.GetStepHint(step);
        return true;
    }
    return false;
}

}  // namespace

TBestMarket FindBestMarket(const TString& blend)
{
    TBestMarket best;
    TPlayerState* player = GetPlayerState();
    if (!player)
        return best;
    TDataFile prices(kWinePricesFile, "wineprices");
    for (const auto& [country, record] : player->GetCountries()) {
        const float multiplier = FindWineMultiplier(prices.GetTop(), country, blend);
        // Strictly greater, so the first of equals stays: multipliers 1.0, 1.5 and 1.5 give the
        // second country. A multiplier of 0 never replaces the default.
        if (multiplier > best.mMultiplier) {
            best.mMultiplier = multiplier;
            best.mCountry = country;
        }
    }
    return best;
}

TString AdviceText()
{
    TPlayerState* player = GetPlayerState();
    // Id 0 stands for no blend, so a missing player and an empty result take the same way to the
    // idle hint.
    const uint8_t id = player ? player->GetInventory().GetMostValuableBlend() : 0;
    const TBlend* blend = id ? GetBlend(id) : nullptr;
    if (!blend)
        return GameText(kIdleHint);
    const TBestMarket market = FindBestMarket(blend->mName);
    // The price that market's cellar pays; a market found by no multiplier
    // above 0 is quoted at the blend's own price.
    const float* multiplier = market.mMultiplier > 0.0f ? &market.mMultiplier : nullptr;
    const int price = WholeDollars(
        WinePriceProduct(blend->mAveragePrice, player->GetInventory().GetBestClassification(), multiplier));
    return GameText(kSellHint, GameText(blend->mName), GameText(market.mCountry), TString::Format("%d", price));
}

TString HintText()
{
    TString text;
    // Kept apart from the text because a step can be found and have an empty hint. For a "_" place
    // the text then stays empty and becomes the idle hint below, not the sales advice.
    bool found = false;
    TPlayerState* player = GetPlayerState();
    if (player) {
        for (const auto& [country, record] : player->GetCountries()) {
            // Only the front request of a country counts; one accepted further back gives no hint.
            // The empty test must come first, since front() needs an element.
            if (record.mRequests.empty() || record.mRequests.front().mState != kRequestAccepted)
                continue;
            TString hint;
            if (!CurrentStepHint(record.mRequests.front().mQuest, hint))
                continue;
            found = true;
            // Places whose name begins with "_" are not countries the player
            // would recognise: their hint stands alone.
            if (country.CStr()[0] == '_')
                text = hint;
            else
                text = TString::Format("%s:<br>- %s", GameText(country).CStr(), hint.CStr());
        }
    }
    if (!found)
        text = AdviceText();
    if (text.IsEmpty())
        text = GameText(kIdleHint);
    return text;
}

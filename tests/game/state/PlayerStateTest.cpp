// The player state: money held within 0..999,999,999 whatever the sum, the
// stock as the scripts see it, blends, records, the legendary wine and the
// requests, each with what it tells the career (the refresh flag, the HUD's
// effects, the money counter, the request list, the status bar, pop-ups).
#include "PlayerStateFixture.h"

#include <climits>
#include <functional>
#include <string>

namespace {

using World = CareerWorld;

// The act's returned text is compared with outcome, and what the career was told during the act
// alone with events, order included. Setup gets the World as well, so a case can hide the HUD
// before acting.
struct StateCase {
    const char* what;
    std::function<void(TPlayerState&, World&)> setup;
    std::function<std::string(TPlayerState&)> act;
    std::string outcome;
    TEventLog events;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter; without
// it a failing case would show up as raw bytes.
void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << c.what;
}

// Both numbers go into one text, so a single comparison also catches a change to the one the case
// is not about.
std::string Money(const TPlayerState& p)
{
    return "money " + std::to_string(p.GetMoney()) + " income " + std::to_string(p.GetTotalIncome());
}

// SetMoney tells the counter and raises the refresh flag here too, but the test clears the log
// after setup, so no case lists these events.
void StartWith(TPlayerState& p, int money, int income)
{
    p.SetMoney(money);
    p.SetTotalIncome(income);
}

// Setup for cases that begin from the fixture's new player state: no money, no income, empty
// stock, nothing unlocked.
void Nothing(TPlayerState&, World&) {}

// One digit for each answer, so a row of questions reads as a string such as "110010", in the
// order asked.
std::string Flag(bool value)
{
    return value ? "1" : "0";
}

// The wrap cases start at 500,000,000 and add 2,000,000,000: the true sum 2,500,000,000 is past
// INT_MAX and would wrap to -1,794,967,296 in 32 bits, so holding the wrapped sum within range
// would give 0 instead of 999,999,999. Removing INT_MIN is the same trap, as its negation does not
// fit an int. In the events, "counter" and the first "refresh" come from setting the money, then
// the effect if one plays, then a second "refresh"; RemoveMoney gives one "refresh" and no
// counter.
const StateCase kMoneyCases[] = {
    {"SetMoney(-5) gives 0", Nothing, [](TPlayerState& p) { p.SetMoney(-5); return Money(p); }, "money 0 income 0",
     {"counter 0", "refresh"}},
    {"SetMoney above the top stops there", Nothing,
     [](TPlayerState& p) { p.SetMoney(1500000000); return Money(p); }, "money 999999999 income 0",
     {"counter 999999999", "refresh"}},
    {"AddMoney stops money and income at the top",
     [](TPlayerState& p, World&) { StartWith(p, 999999000, 999999500); },
     [](TPlayerState& p) { p.AddMoney(2000); return Money(p); }, "money 999999999 income 999999999",
     {"counter 999999999", "refresh", "money effect", "refresh"}},
    {"AddMoney whose 32-bit sum wraps negative still stops at the top",
     [](TPlayerState& p, World&) { StartWith(p, 500000000, 500000000); },
     [](TPlayerState& p) { p.AddMoney(2000000000); return Money(p); }, "money 999999999 income 999999999",
     {"counter 999999999", "refresh", "money effect", "refresh"}},
    {"AddMoney of a purchase leaves income and plays no effect",
     [](TPlayerState& p, World&) { StartWith(p, 100, 50); },
     [](TPlayerState& p) { p.AddMoney(-300); return Money(p); }, "money 0 income 50",
     {"counter 0", "refresh", "refresh"}},
    {"GiveMoney(100) raises money but not income",
     [](TPlayerState& p, World&) { StartWith(p, 10, 7); },
     [](TPlayerState& p) { p.GiveMoney(100); return Money(p); }, "money 110 income 7",
     {"counter 110", "refresh", "money effect", "refresh"}},
    {"GiveMoney plays no effect while the HUD is hidden",
     [](TPlayerState& p, World& w) { w.career.mHudShown = false; },
     [](TPlayerState& p) { p.GiveMoney(100); return Money(p); }, "money 100 income 0",
     {"counter 100", "refresh", "refresh"}},
    {"GiveMoney whose 32-bit sum wraps stops at the top",
     [](TPlayerState& p, World&) { StartWith(p, 500000000, 0); },
     [](TPlayerState& p) { p.GiveMoney(2000000000); return Money(p); }, "money 999999999 income 0",
     {"counter 999999999", "refresh", "money effect", "refresh"}},
    {"RemoveMoney of more than the money leaves 0, the counter untold",
     [](TPlayerState& p, World&) { StartWith(p, 100, 40); },
     [](TPlayerState& p) { p.RemoveMoney(150); return Money(p); }, "money 0 income 40", {"refresh"}},
    {"RemoveMoney of a negative amount stops at the top",
     [](TPlayerState& p, World&) { StartWith(p, 500000000, 0); },
     [](TPlayerState& p) { p.RemoveMoney(-2000000000); return Money(p); }, "money 999999999 income 0", {"refresh"}},
    {"RemoveMoney of the lowest integer stops at the top", Nothing,
     [](TPlayerState& p) { p.RemoveMoney(INT_MIN); return Money(p); }, "money 999999999 income 0", {"refresh"}},
};

// In the dumped stock a wine reads blend/classification:bottles, so "1/2:4" is four bottles of red
// at classification 2. Lot takes the classification first, then the blend, then the count.
const StateCase kStockCases[] = {
    {"HasThisLot(blend, 0, 0) holds with no bottles at all", Nothing,
     [](TPlayerState& p) {
         // Zero bottles satisfy a request for 0 but not for 1. The request for -1 fails too,
         // although 0 is greater than -1, so a plain signed "at least" would break this case.
         return Flag(p.HasThisLot("red", 0, 0)) + Flag(p.HasThisLot("red", 0, 1)) + Flag(p.HasThisLot("red", 0, -1));
     },
     "100", {}},
    {"Wine given by blend name, counted and removed from a classification upward", Nothing,
     [](TPlayerState& p) {
         // Four bottles at 2 and three at 5 leave a gap at 3 and 4, which shows that counting and
         // removing work from a classification upward and not on an exact match.
         p.GiveWine("red", 2, 4);
         p.GiveWine("red", 5, 3);
         // From 2 upward there are 4 + 3 = 7 bottles, from 3 upward only the 3. uint8_t(257) is 1,
         // so that question asks for 7 bottles from classification 1 upward and holds, while 8
         // does not: "7 3 10".
         std::string counts = std::to_string(p.GetWineQnt("red", 2)) + " " + std::to_string(p.GetWineQnt("red", 3)) +
                              " " + Flag(p.HasThisLot("red", uint8_t(257), 7)) + Flag(p.HasThisLot("red", 1, 8));
         // Nothing lies at 3 itself, so both bottles come from classification 5, leaving 1 there
         // and the 4 at classification 2 untouched.
         p.RemoveWine("red", 3, 2);
         return counts + " " + Dump(p.GetInventory());
     },
     "7 3 10 supplies{} seeds{} wines{1/2:4 1/5:1 }",
     {"wine effect", "refresh", "wine effect", "refresh", "refresh"}},
    {"A blend name the catalogue lacks gives, removes and holds nothing",
     [](TPlayerState& p, World&) { p.GiveWine("red", 0, 2); },
     [](TPlayerState& p) {
         // An unknown name must not fall back on some other blend: the two bottles of red from
         // setup stay as they are, and neither effect nor refresh is sent.
         p.GiveWine("rose", 0, 5);
         p.RemoveWine("rose", 0, 5);
         // HasThisLot with 0 bottles is false here, unlike for a blend of the catalogue, where 0
         // bottles are held even with an empty stock.
         return std::to_string(p.GetWineQnt("rose", 0)) + " " + Flag(p.HasThisLot("rose", 0, 0)) + " " +
                Dump(p.GetInventory());
     },
     "0 0 supplies{} seeds{} wines{1/0:2 }", {}},
    {"GiveWine of a classification that does not exist gives nothing", Nothing,
     [](TPlayerState& p) {
         // Classification 5 is accepted in the case above, 6 is not. The refusal is silent, with
         // no wine effect and no refresh.
         p.GiveWine("red", 6, 5);
         return Dump(p.GetInventory());
     },
     "supplies{} seeds{} wines{}", {}},
    {"HasThisSupply(name, 0) needs an entry; seeds alike",
     [](TPlayerState& p, World&) { p.GiveSupply("corks", 3); p.GiveSeed("merlot", 2); },
     [](TPlayerState& p) {
         // Corks: 0 and 3 of 3 are held, 4 are not. Labels have no entry, so even 0 is not held,
         // which differs from the rule for wine. Two merlot seeds are held and syrah has no entry.
         // The final 5 is 3 corks plus 2 seeds.
         return Flag(p.HasThisSupply("corks", 0)) + Flag(p.HasThisSupply("corks", 3)) +
                Flag(p.HasThisSupply("corks", 4)) + Flag(p.HasThisSupply("labels", 0)) +
                Flag(p.HasThisSeed("merlot", 2)) + Flag(p.HasThisSeed("syrah", 0)) + " " +
                std::to_string(p.GetItemsQty());
     },
     "110010 5", {}},
    {"GetItemsQty of two full entries stays at the top",
     [](TPlayerState& p, World&) { p.GiveSupply("corks", INT_MAX); p.GiveSeed("merlot", INT_MAX); },
     [](TPlayerState& p) { return std::to_string(p.GetItemsQty()); }, std::to_string(INT_MAX), {}},
    {"Supplies and seeds from the scripts flag the HUD after the stock tells it", Nothing,
     [](TPlayerState& p) {
         // Each call sends "wineries status" before "refresh". The seed removed is not in stock,
         // yet both signals still go out.
         p.GiveSupply("corks", 3);
         p.RemoveSeed("merlot", 1);
         return Dump(p.GetInventory());
     },
     "supplies{corks:3 } seeds{} wines{}", {"wineries status", "refresh", "wineries status", "refresh"}},
    {"Removing a negative count removes nothing and adds nothing",
     [](TPlayerState& p, World&) { p.GiveSupply("corks", 3); p.GiveSeed("merlot", 2); p.GiveWine("red", 1, 4); },
     [](TPlayerState& p) {
         // A plain subtraction would turn these into gifts, as 3 - (-5) is 8 corks. The counts
         // stay, but the signals are sent all the same; removing wine sends only the refresh.
         p.RemoveSupply("corks", -5);
         p.RemoveSeed("merlot", INT_MIN);
         p.RemoveWine(Lot(1, kRed, -3));
         return Dump(p.GetInventory());
     },
     "supplies{corks:3 } seeds{merlot:2 } wines{1/1:4 }",
     {"wineries status", "refresh", "wineries status", "refresh", "refresh"}},
    {"Item flags set and cleared flag the HUD",
     [](TPlayerState& p, World&) {},
     [](TPlayerState& p) {
         // The flag is read between the two calls and again after them, so "10" proves both the
         // setting and the clearing.
         p.GiveItem("lock_travel");
         std::string held = Flag(p.HasItem("lock_travel"));
         p.RemoveItem("lock_travel");
         return held + Flag(p.HasItem("lock_travel"));
     },
     "10", {"refresh", "refresh"}},
    {"ClearSeedsAndSupplies empties both",
     [](TPlayerState& p, World&) { p.GiveSupply("corks", 3); p.GiveSeed("merlot", 2); },
     [](TPlayerState& p) {
         // Clearing both lists at once gives a single refresh and no "wineries status", unlike the
         // calls that give or remove one entry.
         p.ClearSeedsAndSupplies();
         return Dump(p.GetInventory());
     },
     "supplies{} seeds{} wines{}", {"refresh"}},
};

// The running count and the award flag are shown together, because a case may move one and must
// leave the other.
std::string Records(TPlayerState& p)
{
    return "top " + std::to_string(p.GetTopQualityCount()) + " award " + Flag(p.IsQualityAwardPending());
}

// Records for blends 1 to 20 at quality 0, the first n raised to 5.
void TopRecords(TPlayerState& p, int n)
{
    // The entries must exist first, as SetQualityRecord raises records but never creates them. All
    // 20 are made so that the act can still raise the 19th or 20th.
    for (int blend = 1; blend <= 20; ++blend)
        p.GetQualityRecords()[uint8_t(blend)] = 0;
    // Going through SetQualityRecord keeps the running count in step. With n = 19 this already
    // sets the award, so the case for the 20th clears it in its setup.
    for (int blend = 1; blend <= n; ++blend)
        p.SetQualityRecord(uint8_t(blend), 5);
}

// Known blends are listed once each, while the new ones may repeat, as in "known 4 new 4 4 pending
// 1". Empty lists leave just the words: "known new pending 0".
std::string Blends(const TPlayerState& p)
{
    std::string text = "known";
    for (uint8_t id : p.GetKnownBlends())
        text += " " + std::to_string(id);
    text += " new";
    for (uint8_t id : p.GetNewBlends())
        text += " " + std::to_string(id);
    return text + " pending " + Flag(p.AreNewBlendsPending());
}

// The award comes on reaching exactly 19 blends at quality 5, and the legendary blend on exactly
// 15 pieces, so cases sit on both sides of each number. The status bar is told when a record
// reaches 5, not when it rises to less or was at 5 before.
const StateCase kProgressCases[] = {
    {"The 19th blend raised to quality 5 sets the quality award",
     [](TPlayerState& p, World&) { TopRecords(p, 18); },
     [](TPlayerState& p) { p.SetQualityRecord(19, 5); return Records(p); }, "top 19 award 1", {"status bar"}},
    {"The 20th does not set it again",
     [](TPlayerState& p, World&) { TopRecords(p, 19); p.ClearQualityAward(); },
     [](TPlayerState& p) { p.SetQualityRecord(20, 5); return Records(p); }, "top 20 award 0", {"status bar"}},
    {"A blend already at 5 does not count twice",
     [](TPlayerState& p, World&) { TopRecords(p, 18); },
     [](TPlayerState& p) { p.SetQualityRecord(18, 5); return Records(p); }, "top 18 award 0", {}},
    {"A record is raised, never lowered, and never created",
     [](TPlayerState& p, World&) { p.GetQualityRecords()[kRed] = 3; },
     [](TPlayerState& p) {
         // 2 is below the stored 3 and changes nothing; 4 replaces it. White has no record, so its
         // 5 is dropped and does not count toward the top quality.
         p.SetQualityRecord(kRed, 2);
         std::string kept = std::to_string(p.GetQualityRecords()[kRed]);
         p.SetQualityRecord(kRed, 4);
         p.SetQualityRecord(kWhite, 5);
         // White is looked up with count(), because the map's [] would create the very entry whose
         // absence is being checked.
         return kept + " " + std::to_string(p.GetQualityRecords()[kRed]) + " " +
                std::to_string(p.GetQualityRecords().count(kWhite)) + " " + Records(p);
     },
     "3 4 0 top 0 award 0", {}},
    {"RecountTopQuality counts the records at 5",
     [](TPlayerState& p, World&) {
         // Writing the map directly goes past the running count, leaving it stale until the
         // recount finds the two fives of blends 1 and 3.
         p.GetQualityRecords() = {{1, 5}, {2, 4}, {3, 5}};
     },
     [](TPlayerState& p) { p.RecountTopQuality(); return Records(p); }, "top 2 award 0", {}},
    {"SetProductionSetting (3, 2) after (2, 4) leaves (3, 4); none reads (0, 5)", Nothing,
     [](TPlayerState& p) {
         // Quality and quantity are each kept at their highest: (2, 4) then (3, 2) leaves 3 from
         // the second call and 4 from the first. Another blend in Italy and the same blend in
         // France both read the default (0, 5), so a setting belongs to the pair.
         p.SetProductionSetting("italy", kRed, 2, 4);
         p.SetProductionSetting("italy", kRed, 3, 2);
         ProductionSetting set = p.GetProductionSetting("italy", kRed);
         ProductionSetting none = p.GetProductionSetting("italy", kWhite);
         ProductionSetting elsewhere = p.GetProductionSetting("france", kRed);
         return std::to_string(set.mQuality) + std::to_string(set.mQuantity) + " " + std::to_string(none.mQuality) +
                std::to_string(none.mQuantity) + " " + std::to_string(elsewhere.mQuality) +
                std::to_string(elsewhere.mQuantity);
     },
     "34 05 05", {}},
    {"Price records read -1 until set, then the last set", Nothing,
     [](TPlayerState& p) {
         // The failed lookup must leave the record reading an empty country and -1, which is why
         // both are printed beside the returned flag.
         PriceRecord record;
         bool before = p.GetPriceRecord(WineKind{2, kRed}, record);
         std::string text = Flag(before) + "'" + record.mCountry.CStr() + "'" + std::to_string(record.mPrice);
         p.SetPriceRecord(WineKind{2, kRed}, "france", 30);
         // 25 replaces the higher 30: the record is the latest price, not the best one.
         p.SetPriceRecord(WineKind{2, kRed}, "italy", 25);
         p.SetSupplyPriceRecord("corks", "germany", 2);
         bool after = p.GetPriceRecord(WineKind{2, kRed}, record);
         text += " " + Flag(after) + record.mCountry.CStr() + std::to_string(record.mPrice);
         // Supply prices are kept apart from wine prices. The last lookup asks for red at
         // classification 0, which has no record even though classification 2 has one.
         p.GetSupplyPriceRecord("corks", record);
         return text + " " + record.mCountry.CStr() + std::to_string(record.mPrice) + " " +
                Flag(p.GetPriceRecord(WineKind{0, kRed}, record));
     },
     "0''-1 1italy25 germany2 0", {}},
    {"AddBlend of a known blend appends it to the new blends again", Nothing,
     [](TPlayerState& p) {
         // The second call leaves the known blends alone but appends to the new ones and sends the
         // new mark and refresh again, so callers must not expect a repeat to be ignored.
         p.AddBlend(kRed);
         p.AddBlend(kRed);
         return Blends(p);
     },
     "known 1 new 1 1 pending 1", {"new mark", "refresh", "new mark", "refresh"}},
    {"GiveBlend of a name the catalogue lacks adds nothing", Nothing,
     [](TPlayerState& p) {
         // Only "white" adds a blend, so one new mark and one refresh are expected from the two
         // calls. An unknown name is also never owned.
         p.GiveBlend("rose");
         p.GiveBlend("white");
         return Blends(p) + " " + Flag(p.OwnsThisBlend("white")) + Flag(p.OwnsThisBlend("red")) +
                Flag(p.OwnsThisBlend("rose"));
     },
     "known 2 new 2 pending 1 100", {"new mark", "refresh"}},
    {"UpdateVinoUltimaePieces at 14 only queues the pop-up",
     [](TPlayerState& p, World&) { p.SetVinoUltimaePieces(14); },
     [](TPlayerState& p) { p.UpdateVinoUltimaePieces(); return Blends(p); }, "known new pending 0",
     {"pop-up scripts/vinopiece.lua"}},
    {"UpdateVinoUltimaePieces at 15 adds the legendary blend each time",
     [](TPlayerState& p, World&) { p.SetVinoUltimaePieces(15); },
     [](TPlayerState& p) {
         // The piece count stays at 15 between the calls and nothing marks the blend as already
         // given, so it is announced twice. In each call the blend is added before the pop-up is
         // queued.
         p.UpdateVinoUltimaePieces();
         p.UpdateVinoUltimaePieces();
         return Blends(p);
     },
     "known 4 new 4 4 pending 1",
     {"new mark", "refresh", "pop-up scripts/vinopiece.lua", "new mark", "refresh", "pop-up scripts/vinopiece.lua"}},
    {"UpdateVinoUltimaePieces at 16 only queues the pop-up",
     [](TPlayerState& p, World&) { p.SetVinoUltimaePieces(16); },
     [](TPlayerState& p) { p.UpdateVinoUltimaePieces(); return Blends(p); }, "known new pending 0",
     {"pop-up scripts/vinopiece.lua"}},
    {"GiveVinoUltimaePiece counts on past 15", [](TPlayerState& p, World&) { p.SetVinoUltimaePieces(15); },
     [](TPlayerState& p) { p.GiveVinoUltimaePiece(); return std::to_string(p.GetVinoUltimaePieces()); }, "16",
     {"refresh"}},
    {"CompleteVinoUltimae raises the event the first time only", Nothing,
     [](TPlayerState& p) {
         // Clearing the event between the calls is what makes the second one observable: the wine
         // stays complete (1) but the event is not raised again (0), giving "11 10".
         p.CompleteVinoUltimae();
         std::string first = Flag(p.IsVinoUltimaeComplete()) + Flag(p.IsLegendaryEventPending());
         p.ClearLegendaryEvent();
         p.CompleteVinoUltimae();
         return first + " " + Flag(p.IsVinoUltimaeComplete()) + Flag(p.IsLegendaryEventPending());
     },
     "11 10", {}},
};

// Writes each country as name:state{request=state }, for example "italy:1{first=1 second=0 } ".
// The requests keep their list order, so the first shown is the current one. The trailing spaces
// are part of the expected texts.
std::string Countries(const TPlayerState& p)
{
    std::string text;
    for (const auto& [name, country] : p.GetCountries()) {
        text += std::string(name.CStr()) + ":" + std::to_string(country.mState) + "{";
        for (const QuestStatus& request : country.mRequests)
            text += std::string(request.mQuest.CStr()) + "=" + std::to_string(request.mState) + " ";
        text += "} ";
    }
    return text;
}

// A request starts at 0 when unlocked and is 1 once accepted; UnlockAcceptedQuest adds it at 1
// directly. Hiding the HUD suppresses the new-goal effect but not the rebuilding of the request
// list.
const StateCase kCountryCases[] = {
    {"UnlockLocation of a present country keeps its state and requests",
     [](TPlayerState& p, World&) { p.UnlockQuest("italy", "harvest"); p.GetCountries()["italy"].mState = 0; },
     [](TPlayerState& p) {
         // Setup put Italy's state back to 0, so a call that overwrote the entry would show as 1
         // or lose "harvest". France had no entry and gets state 1.
         p.UnlockLocation("italy");
         p.UnlockLocation("france");
         return Countries(p);
     },
     "france:1{} italy:0{harvest=0 } ", {}},
    {"UnlockQuest of a missing country creates it with state 1", Nothing,
     [](TPlayerState& p) {
         // The first call creates Germany and the second appends to it, so the order of unlocking
         // is the order of the requests.
         p.UnlockQuest("germany", "riesling");
         p.UnlockQuest("germany", "cellar");
         return Countries(p);
     },
     "germany:1{riesling=0 cellar=0 } ", {}},
    {"UnlockAcceptedQuest plays the new-goal effect first and rebuilds the list", Nothing,
     [](TPlayerState& p) { p.UnlockAcceptedQuest("france", "bordeaux"); return Countries(p); },
     "france:1{bordeaux=1 } ", {"new goal effect", "request list"}},
    {"UnlockAcceptedQuest while the HUD is hidden plays nothing",
     [](TPlayerState&, World& w) { w.career.mHudShown = false; },
     [](TPlayerState& p) { p.UnlockAcceptedQuest("france", "bordeaux"); return Countries(p); },
     "france:1{bordeaux=1 } ", {"request list"}},
    {"A request is accepted, fulfilled and closed; the next becomes current",
     [](TPlayerState& p, World&) { p.UnlockQuest("italy", "first"); p.UnlockQuest("italy", "second"); },
     [](TPlayerState& p) {
         // Accepting changes only the first request. Closing it removes it, and "second" moves up
         // still at 0, so it needs an acceptance of its own.
         p.AcceptRequest("italy");
         std::string accepted = Countries(p);
         p.CloseFirstRequest("italy");
         return accepted + Countries(p);
     },
     "italy:1{first=1 second=0 } italy:1{second=0 } ",
     {"new goal effect", "request list", "request list", "refresh"}},
    {"Request operations on a country without requests do nothing",
     [](TPlayerState& p, World&) { p.UnlockLocation("italy"); },
     [](TPlayerState& p) {
         // Italy has an entry with an empty request list, Spain has no entry at all. Neither may
         // fail, and the lookup must not create Spain.
         p.FulfilRequest("italy");
         p.CloseFirstRequest("italy");
         p.CloseFirstRequest("spain");
         return Countries(p);
     },
     "italy:1{} ", {}},
};

const StateCase kWineryCases[] = {
    {"A bought winery takes its definition and leaves the unlocked ones",
     [](TPlayerState& p, World&) { p.UnlockWinery("italy"); p.UnlockWinery("france"); },
     [](TPlayerState& p) {
         // The winery is allocated here but never deleted by the test: loading its definition
         // hands it to the player state, which becomes its owner.
         auto* winery = new TWinery;
         p.LoadWineryDefinition("italy", winery);
         // Buying Italy took it off the unlocked list, and unlocking it again while it is owned
         // must not put it back, so only "france" is listed.
         p.UnlockWinery("italy");
         std::string text = std::string(winery->GetGrapeVariety().CStr()) + " " +
                            std::to_string(winery->GetHireValue()) + " " + std::to_string(winery->GetHireProduction()) +
                            " " + Flag(winery->GetOwner() == &p) + Flag(p.OwnsWinery("italy"));
         for (const TString& name : p.GetUnlockedWineries())
             text += std::string(" ") + name.CStr();
         return text;
     },
     "sangiovese 300 10 11 france", {}},
    {"A winery the file lacks keeps an empty grape and no prices", Nothing,
     [](TPlayerState& p) {
         auto* winery = new TWinery;
         // The stage is set before loading so that the last 0 of "000" proves loading resets it.
         // The other two zeros are the hire value and hire production.
         winery->SetGrapesStage(1);
         p.LoadWineryDefinition("portugal", winery);
         return "'" + std::string(winery->GetGrapeVariety().CStr()) + "' " + std::to_string(winery->GetHireValue()) +
                std::to_string(winery->GetHireProduction()) + std::to_string(winery->GetGrapesStage());
     },
     "'' 000", {}},
    {"What the scripts ask of a winery, -1 when not owned",
     [](TPlayerState& p, World&) {
         auto* winery = new TWinery;
         p.LoadWineryDefinition("italy", winery);
         // The lot and the grapes stage are set after loading, since loading resets the stage. The
         // answers for Italy are then quality 3, blend 2 and 12 bottles.
         winery->SetLot(Lot(3, kWhite, 12));
         winery->SetGrapesStage(1);
     },
     [](TPlayerState& p) {
         // Italy gives "0 3 2 12 11" and France, not owned, -1 for each number and 0 for both
         // flags. The closing 1 holds because a new player state's scene is "italy", the winery
         // owned here.
         std::string text;
         for (const char* name : {"italy", "france"})
             text += std::to_string(p.GetWineryProductionStage(name)) + " " +
                     std::to_string(p.GetProducedQuality(name)) + " " + std::to_string(p.GetProducedBlendType(name)) +
                     " " + std::to_string(p.GetWineryProductionQuantity(name)) + " " +
                     Flag(p.IsWineryProducingGrapes(name)) + Flag(p.OwnsWinery(name)) + "; ";
         return text + Flag(p.OwnsSceneWinery());
     },
     "0 3 2 12 11; -1 -1 -1 -1 00; 1", {}},
};

// GoogleTest builds a new fixture for each parameter, so every case gets its own player state and
// calendar, and no case depends on one before it.
class PlayerStateCases : public PlayerStateTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(PlayerStateCases, GiveTheOutcomeAndTellTheCareer)
{
    const StateCase& c = GetParam();
    SCOPED_TRACE(c.what);
    c.setup(Player(), mWorld);
    // Drops what setup told the career, so the events of a case are those of its act alone.
    mWorld.log.clear();
    // The act runs inside this comparison, so the log can only be compared after it. EXPECT rather
    // than ASSERT lets a wrong outcome still show its events.
    EXPECT_EQ(c.act(Player()), c.outcome);
    EXPECT_EQ(mWorld.log, c.events);
}

// GoogleTest allows only letters, digits and underscores in these names, and the descriptions hold
// spaces and signs, so the index is used. Inserting a case renumbers those after it; the trace
// shows the description.
std::string CaseName(const ::testing::TestParamInfo<StateCase>& info)
{
    return "case" + std::to_string(info.index);
}

// Each table has its own prefix, which keeps the test names unique although every table starts
// again at case0.
INSTANTIATE_TEST_SUITE_P(Money, PlayerStateCases, ::testing::ValuesIn(kMoneyCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Stock, PlayerStateCases, ::testing::ValuesIn(kStockCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Progress, PlayerStateCases, ::testing::ValuesIn(kProgressCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Countries, PlayerStateCases, ::testing::ValuesIn(kCountryCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Wineries, PlayerStateCases, ::testing::ValuesIn(kWineryCases), CaseName);

// Everything a game holds goes; what belongs to the player, the profile and
// the windows stays. The wineries leave the calendar as they are deleted, so
// days that pass afterwards touch none of them.
TEST_F(PlayerStateTest, ResetEmptiesTheGameAndKeepsLinksFlagsAndWhoAndWhere)
{
    TPlayerState& p = Player();
    // Everything is given a value other than that of a new game, so that each check after the
    // reset can fail.
    BuyWinery("italy", kWhite, 5);
    p.UnlockWinery("france");
    p.GiveSupply("bottles", 10);
    p.GiveSeed("trebbiano", 10);
    p.GiveWine("red", 1, 4);
    p.GiveItem("lock_travel");
    p.SetMoney(500);
    // SetMoney leaves the income alone, so the 20 added here is what makes the income nonzero
    // before the reset.
    p.AddMoney(20);
    p.AddBlend(kRed);
    p.GetQualityRecords()[kRed] = 5;
    p.RecountTopQuality();
    p.UnlockQuest("italy", "harvest");
    p.SetVinoUltimaePieces(3);
    p.CompleteVinoUltimae();
    p.GetLocationKeyMap()["cellar"] = 1;
    p.GetQuestKeyMap()["harvest"] = 2;
    p.SetPriceRecord(WineKind{1, kRed}, "italy", 12);
    p.SetSupplyPriceRecord("corks", "italy", 1);
    p.SetProductionSetting("italy", kWhite, 2, 6);
    p.SetProfileName("Ana");
    p.SetCurrentScene("france");
    p.GetLogo().mCompanyName = "Casa Ana";
    // A new player state has the tutorial completed, so 0 is the value that shows the reset leaves
    // this flag alone.
    p.SetTutorialCompletedFlag(0);
    p.SetQuantityAwardPending(true);
    Calendar().SetDate(3, 4);
    // Without this the later check for an empty calendar could pass simply because the winery was
    // never in it.
    ASSERT_EQ(Calendar().GetWineries().size(), 1u);

    p.ResetPlayerState();

    EXPECT_TRUE(Calendar().GetWineries().empty());
    EXPECT_EQ(Calendar().GetWeek(), 0u);
    EXPECT_EQ(Calendar().GetDay(), 0u);
    EXPECT_TRUE(p.GetWineries().empty());
    EXPECT_TRUE(p.GetUnlockedWineries().empty());
    EXPECT_EQ(Stock(), "supplies{} seeds{} wines{}");
    EXPECT_FALSE(p.HasItem("lock_travel"));
    EXPECT_EQ(p.GetMoney(), 0);
    EXPECT_EQ(p.GetTotalIncome(), 0);
    EXPECT_TRUE(p.GetKnownBlends().empty());
    EXPECT_TRUE(p.GetNewBlends().empty());
    EXPECT_TRUE(p.GetQualityRecords().empty());
    EXPECT_EQ(p.GetTopQualityCount(), 0);
    EXPECT_TRUE(p.GetCountries().empty());
    EXPECT_EQ(p.GetVinoUltimaePieces(), 0);
    EXPECT_FALSE(p.IsVinoUltimaeComplete());
    EXPECT_TRUE(p.GetLocationKeyMap().empty());
    EXPECT_TRUE(p.GetQuestKeyMap().empty());
    EXPECT_TRUE(p.GetPriceRecords().empty());
    EXPECT_TRUE(p.GetSupplyPriceRecords().empty());
    EXPECT_TRUE(p.GetProductionSettings().empty());

    EXPECT_STREQ(p.GetProfileName().CStr(), "Ana");
    EXPECT_STREQ(p.GetCurrentScene().CStr(), "france");
    EXPECT_STREQ(p.GetLogo().mCompanyName.CStr(), "Casa Ana");
    EXPECT_FALSE(p.IsTutorialCompleted());
    EXPECT_TRUE(p.IsQuantityAwardPending());
    // The pending events outlive what raised them: completion and the list of new blends are
    // cleared above, yet both flags still stand.
    EXPECT_TRUE(p.IsLegendaryEventPending());
    EXPECT_TRUE(p.AreNewBlendsPending());

    // The links are checked by use: after the reset, money, stock and calendar must still reach
    // the same career.
    mWorld.log.clear();
    p.SetMoney(7);
    p.GiveSupply("bottles", 1);
    // Two days from 0/0 are told once, as "date 0/2". No "wineries status" or change of stock
    // follows, which a winery still in the calendar could cause.
    Calendar().AdvanceDays(2);
    EXPECT_EQ(mWorld.log, (TEventLog{"counter 7", "refresh", "wineries status", "refresh", "date 0/2"}));
    EXPECT_EQ(Stock(), "supplies{bottles:1 } seeds{} wines{}");
}

TEST_F(PlayerStateTest, DestroyingThePlayerStateEmptiesTheCalendar)
{
    BuyWinery("italy", kWhite, 5);
    BuyWinery("france", kRed, 5);
    // A date other than the start, so that the week reading 0 afterwards shows the calendar was
    // reset along with its wineries.
    Calendar().SetDate(1, 2);
    DestroyPlayerState();
    EXPECT_EQ(GetPlayerState(), nullptr);
    EXPECT_TRUE(Calendar().GetWineries().empty());
    EXPECT_EQ(Calendar().GetWeek(), 0u);
    // The new instance must start from the defaults and not from anything the old one held. Only
    // the fixture's constructor links mWorld, so this test reads no log.
    CreatePlayerState();
    EXPECT_EQ(Player().GetMoney(), 0);
    EXPECT_TRUE(Player().IsTutorialCompleted());
    EXPECT_STREQ(Player().GetCurrentScene().CStr(), "italy");
    EXPECT_FLOAT_EQ(Player().GetMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Player().GetEffectsVolume(), 1.0f);
    EXPECT_EQ(Player().GetMusicPlayer().GetVoice(), nullptr);
}

// The operations that do not concern the HUD leave its refresh flag alone.
TEST_F(PlayerStateTest, RecordsUnlocksAndLoadingSettersDoNotFlagTheHud)
{
    TPlayerState& p = Player();
    // The record must exist, or SetQualityRecord below would do nothing and prove nothing. It is
    // raised only to 3, because reaching 5 tells the status bar.
    p.GetQualityRecords()[kRed] = 0;
    mWorld.log.clear();
    p.SetPriceRecord(WineKind{0, kRed}, "italy", 3);
    p.SetSupplyPriceRecord("corks", "italy", 1);
    p.SetProductionSetting("italy", kRed, 1, 6);
    p.SetQualityRecord(kRed, 3);
    p.UnlockWinery("france");
    p.UnlockLocation("france");
    p.UnlockQuest("france", "bordeaux");
    p.SetTotalIncome(5);
    p.SetVinoUltimaePieces(2);
    p.SetVinoUltimaeComplete(0);
    // The reset belongs in this list too: it empties the game without telling the counter, the HUD
    // or the date.
    p.ResetPlayerState();
    EXPECT_EQ(mWorld.log, TEventLog{});
}

TEST_F(PlayerStateTest, ASecondWineryUnderTheSameNameReplacesTheFirst)
{
    // The returned pointer is not kept, as this winery is gone once the second takes its name.
    BuyWinery("italy", kWhite, 5);
    TWinery* second = BuyWinery("italy", kRed, 7);
    EXPECT_EQ(Player().FindWinery("italy"), second);
    EXPECT_EQ(Player().GetWineries().size(), 1u);
    // Comparing the whole set shows the first winery left the calendar, which would otherwise hold
    // a pointer to a deleted object and use it on the next day.
    EXPECT_EQ(Calendar().GetWineries(), std::set<TWinery*>{second});
    EXPECT_TRUE(LogHas("Winery italy was owned already"));
}

}  // namespace

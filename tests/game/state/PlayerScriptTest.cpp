// The player state's script functions under the names the quest and tutorial
// scripts call, bound through the engine's binding facility into a real
// script and called from Lua as a quest would call them.
#include "PlayerStateFixture.h"

#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"

namespace {

using P = TPlayerState;

// Ties each script name to a method of the one player state given, so the calls in the quest below
// act on it directly and see each other's changes. The names are plain strings that scripts rely
// on: renaming a method in C++ leaves them alone, but changing a string here breaks the calls. The
// object has to outlive its bindings, which the test removes with LuaUnbindObject.
void BindPlayerState(lua_State* L, P* p)
{
    LuaBindMember(L, "GetMoney", p, &P::GetMoney);
    LuaBindMember(L, "GiveMoney", p, &P::GiveMoney);
    LuaBindMember(L, "RemoveMoney", p, &P::RemoveMoney);
    LuaBindMember(L, "GiveSupply", p, &P::GiveSupply);
    LuaBindMember(L, "GiveSeed", p, &P::GiveSeed);
    LuaBindMember(L, "RemoveSupply", p, &P::RemoveSupply);
    LuaBindMember(L, "RemoveSeed", p, &P::RemoveSeed);
    LuaBindMember(L, "GiveWine", p, &P::GiveWine);
    // RemoveWine is overloaded, so the cast has to pick the form a script can call, with blend
    // name, classification and count.
    LuaBindMember(L, "RemoveWine", p, static_cast<void (P::*)(const TString&, uint8_t, int)>(&P::RemoveWine));
    LuaBindMember(L, "GetWineQnt", p, &P::GetWineQnt);
    LuaBindMember(L, "HasThisLot", p, &P::HasThisLot);
    LuaBindMember(L, "GetSupplyQnt", p, &P::GetSupplyQnt);
    LuaBindMember(L, "GetSeedQnt", p, &P::GetSeedQnt);
    LuaBindMember(L, "HasThisSupply", p, &P::HasThisSupply);
    LuaBindMember(L, "HasThisSeed", p, &P::HasThisSeed);
    LuaBindMember(L, "GetItemsQty", p, &P::GetItemsQty);
    LuaBindMember(L, "GiveItem", p, &P::GiveItem);
    LuaBindMember(L, "RemoveItem", p, &P::RemoveItem);
    LuaBindMember(L, "HasItem", p, &P::HasItem);
    LuaBindMember(L, "ClearSeedsAndSupplies", p, &P::ClearSeedsAndSupplies);
    LuaBindMember(L, "OwnsWinery", p, &P::OwnsWinery);
    LuaBindMember(L, "GetWineryProductionStage", p, &P::GetWineryProductionStage);
    LuaBindMember(L, "GetProducedQuality", p, &P::GetProducedQuality);
    LuaBindMember(L, "GetProducedBlendType", p, &P::GetProducedBlendType);
    LuaBindMember(L, "GetWineryProductionQuantity", p, &P::GetWineryProductionQuantity);
    LuaBindMember(L, "IsWineryProducingGrapes", p, &P::IsWineryProducingGrapes);
    LuaBindMember(L, "UnlockWinery", p, &P::UnlockWinery);
    LuaBindMember(L, "GiveBlend", p, &P::GiveBlend);
    LuaBindMember(L, "OwnsThisBlend", p, &P::OwnsThisBlend);
    LuaBindMember(L, "GetVinoUltimaePieces", p, &P::GetVinoUltimaePieces);
    LuaBindMember(L, "GiveVinoUltimaePiece", p, &P::GiveVinoUltimaePiece);
    LuaBindMember(L, "UpdateVinoUltimaePieces", p, &P::UpdateVinoUltimaePieces);
    LuaBindMember(L, "CompleteVinoUltimae", p, &P::CompleteVinoUltimae);
    LuaBindMember(L, "UnlockLocation", p, &P::UnlockLocation);
    LuaBindMember(L, "UnlockQuest", p, &P::UnlockQuest);
    LuaBindMember(L, "UnlockAcceptedQuest", p, &P::UnlockAcceptedQuest);
    // The cast picks the overload without arguments.
    LuaBindMember(L, "SetTutorialCompleted", p, static_cast<void (P::*)()>(&P::SetTutorialCompleted));
    LuaBindMember(L, "GetInventoryValue", p, &P::GetInventoryValue);
    LuaBindMember(L, "SellAllWines", p, &P::SellAllWines);
    LuaBindMember(L, "HasEnoughSupplies", p, &P::HasEnoughSupplies);
}

// Runs from top to bottom on one player state, so later numbers build on earlier lines. GetWineQnt
// counts lots of at least the given classification: 3 + 2 = 5 from 0 up, 3 from 1 up.
// Classification 257 acts as 1, its low byte. RemoveWine takes a bottle worth 10, leaving 3 x 20 +
// 10 = 70, and the sale adds 10 for each of the 4 bottles. Asking for 0 of something not in stock
// is still answered with no.
const char kQuest[] = R"(
GiveMoney(500)
RemoveMoney(120)
assert(GetMoney() == 380)
GiveSupply("bottles", 4)
GiveSeed("trebbiano", 3)
RemoveSupply("bottles", 1)
RemoveSeed("trebbiano", 1)
assert(GetSupplyQnt("bottles") == 3 and GetSeedQnt("trebbiano") == 2)
assert(HasThisSupply("bottles", 3) and not HasThisSupply("corks", 0) and HasThisSeed("trebbiano", 2))
assert(GetItemsQty() == 5)

GiveWine("red", 5, 3)
GiveWine("red", 0, 2)
GiveWine("rose", 0, 9)
assert(GetWineQnt("red", 0) == 5 and GetWineQnt("red", 1) == 3 and GetWineQnt("rose", 0) == 0)
assert(HasThisLot("red", 257, 3) and not HasThisLot("red", 1, 4) and not HasThisLot("rose", 0, 0))
RemoveWine("red", 0, 1)
assert(GetInventoryValue() == 70)

GiveBlend("red")
assert(OwnsThisBlend("red") and not OwnsThisBlend("white"))
assert(HasEnoughSupplies("white") and not HasEnoughSupplies("red"))
SellAllWines(10)
assert(GetMoney() == 380 + 70 + 40 and GetInventoryValue() == 0)

GiveItem("lock_travel")
assert(HasItem("lock_travel"))
RemoveItem("lock_travel")
assert(not HasItem("lock_travel"))

UnlockWinery("france")
assert(OwnsWinery("italy") and not OwnsWinery("france"))
assert(GetWineryProductionStage("italy") == 1 and GetProducedQuality("italy") == 2)
assert(GetProducedBlendType("italy") == 2 and GetWineryProductionQuantity("italy") == 7)
assert(not IsWineryProducingGrapes("italy") and GetWineryProductionStage("france") == -1)

UnlockLocation("italy")
UnlockQuest("italy", "harvest")
UnlockAcceptedQuest("france", "bordeaux")
GiveVinoUltimaePiece()
UpdateVinoUltimaePieces()
assert(GetVinoUltimaePieces() == 1)
CompleteVinoUltimae()
SetTutorialCompleted()
ClearSeedsAndSupplies()
assert(GetItemsQty() == 0)
return "done"
)";

TEST_F(PlayerStateTest, TheScriptFunctionsWorkFromAQuestScript)
{
    TPlayerState& p = Player();
    auto* winery = BuyWinery("italy", kWhite, 7);
    // Gives the winery's lot classification 2, which the quest reads back as the produced quality.
    winery->SetLot(Lot(2, kWhite, 7));
    // Starts with the tutorial open, so that the check at the end proves the script's call closed
    // it.
    p.SetTutorialCompletedFlag(0);
    TScript script;
    BindPlayerState(script.GetState(), &p);
    // A failed assert in the quest ends it with a result other than 0. Stopping here keeps the
    // checks below from running on a half-finished quest, and the log is printed with the failure.
    ASSERT_EQ(script.DoLuaString(kQuest, -1, 1), 0) << LogText();
    // The quest's return value is on top of the Lua stack, and "done" shows that its last line was
    // reached.
    EXPECT_STREQ(lua_tostring(script.GetState(), -1), "done");
    // 500 - 120 = 380, then 70 for the wine and 40 extra.
    EXPECT_EQ(p.GetMoney(), 490);
    // Neither GiveMoney nor the sale counts as income.
    EXPECT_EQ(p.GetTotalIncome(), 0);
    EXPECT_EQ(p.GetUnlockedWineries(), std::set<TString>{"france"});
    // The quest never unlocks France as a location, so its entry comes from UnlockAcceptedQuest.
    // Were there none, at() would throw.
    EXPECT_EQ(p.GetCountries().at("france").mRequests.front().mState, kRequestAccepted);
    EXPECT_TRUE(p.IsVinoUltimaeComplete());
    EXPECT_TRUE(p.IsTutorialCompleted());
    // Wine of an unknown blend is reported and not added, which is why the quest finds 0 bottles
    // of it.
    EXPECT_TRUE(LogHas("GiveWine: no blend rose"));
    // Removes the bindings while the script's Lua state still exists; the script itself goes at
    // the end of the test.
    LuaUnbindObject(script.GetState(), &p);
}

}  // namespace

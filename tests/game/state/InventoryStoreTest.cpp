// The inventory store: the entry rules of supplies, seeds and wines, what each
// change tells the inventory tab and the career HUD, and the lookups that
// read the blend catalogue.
#include "CatalogFixture.h"
#include "InventoryDoubles.h"
#include "StockText.h"

#include "state/TInventoryStore.h"

#include <functional>
#include <string>

namespace {

// Runs the inventory store through a table of cases, then through separate tests for unlinked
// windows, wine counts and blend values. In a table case, setup fills the store before any window
// is linked, act makes the change under test, and its result, the stock as text and the recorded
// window events are compared. All windows of a case write to one shared log, so the events also
// fix the order in which the tab and the HUD are told. The last test needs a loaded blend
// catalogue, which its fixture writes first.
struct StoreCase {
    const char* what;
    std::function<void(TInventoryStore&)> setup;
    std::function<int(TInventoryStore&)> act;
    int result;
    const char* stock;
    TEventLog events;
};

// Seeds use this pair too: a change to either stock shows the supplies page first and then
// refreshes the wineries' status on the HUD.
const TEventLog kSuppliesChanged = {"supplies page", "wineries status"};

// Lot takes classification, blend, bottles, while the stock text prints
// blend/classification:bottles, so Lot(3, 2, 6) reads 2/3:6. Removing 10 upward from class 2 takes
// all 4 there and 6 of the 8 at class 4, leaving 1/4:2; the 5 bottles of class 0 lie below the
// start and stay.
const StoreCase kStoreCases[] = {
    {"RemoveSupply of 5 from 3 takes all and drops the entry",
     [](TInventoryStore& s) { s.AddSupply("corks", 3); },
     [](TInventoryStore& s) { return s.RemoveSupply("corks", 5); }, 3, "supplies{} seeds{} wines{}", kSuppliesChanged},
    {"RemoveSupply of 2 from 3 leaves 1",
     [](TInventoryStore& s) { s.AddSupply("corks", 3); },
     [](TInventoryStore& s) { return s.RemoveSupply("corks", 2); }, 2, "supplies{corks:1 } seeds{} wines{}",
     kSuppliesChanged},
    {"RemoveSupply of a missing supply removes nothing and still tells",
     [](TInventoryStore&) {},
     [](TInventoryStore& s) { return s.RemoveSupply("corks", 2); }, 0, "supplies{} seeds{} wines{}", kSuppliesChanged},
    {"AddSupply of a negative count creates nothing",
     [](TInventoryStore&) {},
     [](TInventoryStore& s) { s.AddSupply("corks", -2); return 0; }, 0, "supplies{} seeds{} wines{}",
     kSuppliesChanged},
    {"AddSupply that brings an entry to 0 drops it",
     [](TInventoryStore& s) { s.AddSupply("corks", 3); s.AddSupply("labels", 1); },
     [](TInventoryStore& s) { s.AddSupply("corks", -3); return s.GetSupplyQuantity("corks"); }, 0,
     "supplies{labels:1 } seeds{} wines{}", kSuppliesChanged},
    {"Seeds follow the same rules and tell the same windows",
     [](TInventoryStore& s) { s.AddSeed("merlot", 4); },
     [](TInventoryStore& s) { s.AddSeed("merlot", 2); return s.RemoveSeed("merlot", 5); }, 5,
     "supplies{} seeds{merlot:1 } wines{}",
     {"supplies page", "wineries status", "supplies page", "wineries status"}},
    {"RemoveWineUpward of 10 from class 2 with 4 at 2 and 8 at 4 leaves 2 at 4",
     [](TInventoryStore& s) { s.AddWine(Lot(2, 1, 4)); s.AddWine(Lot(4, 1, 8)); s.AddWine(Lot(0, 1, 5)); },
     [](TInventoryStore& s) { return s.RemoveWineUpward(Lot(2, 1, 10)); }, 10, "supplies{} seeds{} wines{1/0:5 1/4:2 }",
     {"wines page"}},
    {"RemoveWineUpward stops at class 5 with fewer bottles than asked",
     [](TInventoryStore& s) { s.AddWine(Lot(5, 2, 3)); s.AddWine(Lot(0, 3, 9)); },
     [](TInventoryStore& s) { return s.RemoveWineUpward(Lot(1, 2, 10)); }, 3, "supplies{} seeds{} wines{3/0:9 }",
     {"wines page"}},
    {"RemoveWineUpward from class 6 removes nothing",
     [](TInventoryStore& s) { s.AddWine(Lot(5, 1, 3)); },
     [](TInventoryStore& s) { return s.RemoveWineUpward(Lot(6, 1, 3)); }, 0, "supplies{} seeds{} wines{1/5:3 }",
     {"wines page"}},
    {"RemoveWine takes from exactly its kind",
     [](TInventoryStore& s) { s.AddWine(Lot(1, 1, 3)); s.AddWine(Lot(2, 1, 3)); },
     [](TInventoryStore& s) { return s.RemoveWine(Lot(1, 1, 5)); }, 3, "supplies{} seeds{} wines{1/2:3 }",
     {"wines page"}},
    {"AddWine of 0 bottles creates nothing and plays no effect, but the page is rebuilt",
     [](TInventoryStore&) {},
     [](TInventoryStore& s) { s.AddWine(Lot(0, 1, 0)); return 0; }, 0, "supplies{} seeds{} wines{}", {"wines page"}},
    {"AddWine of bottles rebuilds the page and plays the effect",
     [](TInventoryStore&) {},
     [](TInventoryStore& s) { s.AddWine(Lot(3, 2, 6)); return 0; }, 0, "supplies{} seeds{} wines{2/3:6 }",
     {"wines page", "wine effect"}},
    {"ClearWines sends 1021, which the tab consumes",
     [](TInventoryStore& s) { s.AddWine(Lot(0, 1, 2)); s.AddSupply("corks", 1); },
     [](TInventoryStore& s) { s.ClearWines(); return 0; }, 0, "supplies{corks:1 } seeds{} wines{}", {"tab got 1021"}},
    {"ClearSupplies and ClearSeeds send 1021 each",
     [](TInventoryStore& s) { s.AddSupply("corks", 1); s.AddSeed("merlot", 1); },
     [](TInventoryStore& s) { s.ClearSupplies(); s.ClearSeeds(); return 0; }, 0, "supplies{} seeds{} wines{}",
     {"tab got 1021", "tab got 1021"}},
    {"Item flags and the silent Clear tell nobody",
     [](TInventoryStore& s) { s.AddSupply("corks", 1); s.AddWine(Lot(0, 1, 2)); },
     [](TInventoryStore& s) {
         s.AddItem("lock_travel");
         s.RemoveItem("lock_travel");
         s.AddItem("playing_minigame");
         // True only if the removed flag is gone while the other is still set, so the two flags
         // must be kept apart.
         bool had = s.HasItem("playing_minigame") && !s.HasItem("lock_travel");
         s.Clear();
         // The expected 1 is had plus 0. A flag that outlived Clear would make it 2, and a wrong
         // flag state before Clear would make it 0.
         return int(had) + int(s.HasItem("playing_minigame"));
     },
     1, "supplies{} seeds{} wines{}", {}},
};

TEST(InventoryStoreTest, EachChangeFollowsTheEntryRulesAndTellsTheWindows)
{
    for (const StoreCase& c : kStoreCases) {
        InventoryWindows windows;
        TInventoryStore store;
        // Setup has to come before the windows are linked; otherwise its own changes would appear
        // in the log ahead of those of act.
        c.setup(store);
        store.SetDisplay(windows.tab);
        store.SetCareerGui(&windows.hud);
        int result = c.act(store);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(Dump(store), c.stock) << c.what;
        // The whole log is compared, so a missing, extra, repeated or reordered event fails the
        // case.
        EXPECT_EQ(windows.log, c.events) << c.what;
    }
}

TEST(InventoryStoreTest, WithoutLinkedWindowsNothingIsTold)
{
    InventoryWindows windows;
    TInventoryStore store;
    // Both links are made and then taken away, so the test covers unlinking and not just a store
    // that never had windows.
    store.SetDisplay(windows.tab);
    store.SetCareerGui(&windows.hud);
    store.ClearDisplay();
    store.SetCareerGui(nullptr);
    store.AddSupply("corks", 2);
    store.AddWine(Lot(0, 1, 2));
    store.ClearWines();
    store.ClearSupplies();
    EXPECT_TRUE(windows.log.empty());
}

TEST(InventoryStoreTest, WineQuantityCountsTheClassificationAndEveryHigherOne)
{
    TInventoryStore store;
    store.AddWine(Lot(0, 1, 1));
    store.AddWine(Lot(2, 1, 4));
    store.AddWine(Lot(5, 1, 8));
    store.AddWine(Lot(3, 2, 16));
    struct Case {
        int classification, blend, bottles;
    };
    // The bottle counts 1, 4, 8 and 16 give each set of lots its own sum, so a wrong total shows
    // which lots were counted. For blend 1, class 1 gives 4 + 8 = 12 and class 3 only 8; class 6
    // lies above every lot and gives 0.
    for (Case c : {Case{0, 1, 13}, Case{1, 1, 12}, Case{3, 1, 8}, Case{5, 1, 8}, Case{6, 1, 0}, Case{0, 2, 16},
                   Case{4, 2, 0}, Case{0, 3, 0}}) {
        WineKind kind;
        kind.mClassification = uint8_t(c.classification);
        kind.mBlend = uint8_t(c.blend);
        EXPECT_EQ(store.GetWineQuantity(kind), c.bottles) << "class " << c.classification << " blend " << c.blend;
    }
}

TEST(InventoryStoreTest, MessagesFromTheStoreStopAtTheTab)
{
    InventoryWindows windows;
    TInventoryStore store;
    store.SetDisplay(windows.tab);
    // The store has no seeds, yet clearing still sends the message. The parent would log it too if
    // the tab let it through.
    store.ClearSeeds();
    EXPECT_EQ(windows.log, TEventLog({"tab got 1021"}));
}

class InventoryValueTest : public CatalogTest {
protected:
    void SetUp() override
    {
        PutGrapes({"merlot"});
        // Blends are numbered from 1 in file order: cheap is 1 at 10, dear is 2 at 40, middle is 3
        // at 20. Dear sits in the middle so that neither the first nor the last blend is the right
        // answer.
        PutData("blend.xml",
                "<data><cheap><avgprice>10</avgprice></cheap><dear><avgprice>40</avgprice></dear>"
                "<middle><avgprice>20</avgprice></middle></data>");
        LoadGrapeKinds();
        LoadBlends();
    }
};

TEST_F(InventoryValueTest, TheMostValuableBlendAndBestClassificationSkipUnknownBlends)
{
    TInventoryStore store;
    // With no lot to judge, both lookups answer 0.
    EXPECT_EQ(store.GetMostValuableBlend(), 0);
    EXPECT_EQ(store.GetBestClassification(), 0);
    // Lots of blends the catalogue lacks (an unknown name's 255, a saved
    // game's 200) have no price and are passed over.
    store.AddWine(Lot(5, 255, 3));
    store.AddWine(Lot(4, 200, 3));
    EXPECT_EQ(store.GetMostValuableBlend(), 0);
    EXPECT_EQ(store.GetBestClassification(), 0);
    store.AddWine(Lot(1, 1, 2));
    store.AddWine(Lot(3, 3, 2));
    // The two lots of the dearest blend hold one bottle each against two in the others, so the
    // number of bottles must not decide. They differ only in classification, which settles the
    // choice between them.
    store.AddWine(Lot(0, 2, 1));
    store.AddWine(Lot(2, 2, 1));
    EXPECT_EQ(store.GetMostValuableBlend(), 2);
    // Scores: 1 + 10, 0 + 40, 2 + 40, 3 + 20: the second lot of blend 2 wins.
    EXPECT_EQ(store.GetBestClassification(), 2);
}

}  // namespace

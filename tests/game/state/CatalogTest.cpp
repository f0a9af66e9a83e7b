// The grape, garbage, blend and supplier catalogues read from their data files.
#include "CatalogFixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Writes small XML files, runs the catalogue loaders on them and checks what the lookups answer.
// The catalogues are global and stay filled between calls, so each load has to replace what was
// there before. Grapes are loaded before blends, because a recipe's grape names become grape
// indices while the blends are read. Sets of engine strings are turned into standard strings here,
// so that they can be compared with plain literals.
std::set<std::string> Names(const std::set<TString>& names)
{
    std::set<std::string> result;
    for (const TString& name : names)
        result.insert(name.CStr());
    return result;
}

TEST(RegionsTest, NamesAreRunsBetweenCommasAndBlanks)
{
    struct Case {
        const char* text;
        std::set<std::string> names;
    };
    // Commas and blanks in a row count as one separator, and leading ones are skipped. A separator
    // at the end still opens one more name, which is empty, and an empty text gives one empty
    // name, not an empty set.
    const Case cases[] = {
        {"a, b", {"a", "b"}},
        {"a,, b", {"a", "b"}},
        {"a ,  b", {"a", "b"}},
        {", a, b", {"a", "b"}},
        {"a, b, ", {"a", "b", ""}},
        {"a,", {"a", ""}},
        {"italy", {"italy"}},
        {"", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(ParseRegions(c.text)), c.names) << '"' << c.text << '"';
}

TEST_F(CatalogTest, BlendsReadTheirRecipeSuppliesPriceAndRegions)
{
    // The order sets the indices that the recipes below hold: sangiovese 0, trebbiano 1, merlot 2.
    PutGrapes({"sangiovese", "trebbiano", "merlot"});
    PutData("blend.xml",
            "<?xml version=\"1.0\"?>\n<!-- the blends, in saved-game order -->\n"
            "<data>\n"
            "  <chianti>\n"
            "    <recipe><sangiovese/><sangiovese/><trebbiano/></recipe>\n"
            "    <maintenance bottles=\"1\" corks=\"2\" labels=\"many\"/>\n"
            "    <avgprice>14</avgprice>\n"
            "    <regions>italy, germany</regions>\n"
            "  </chianti>\n"
            "  <!-- a comment between blends is no blend -->\n"
            "  <table_wine/>\n"
            "  <legend><special/><recipe><merlot/><nebbiolo/></recipe></legend>\n"
            "</data>\n");
    LoadGrapeKinds();
    LoadBlends();
    // Identifiers count elements only, so the comment before table_wine does not shift it: chianti
    // is 1, table_wine 2, legend 3.
    ASSERT_EQ(GetBlendCount(), 3);

    const TBlend* chianti = GetBlend(1);
    ASSERT_NE(chianti, nullptr);
    EXPECT_STREQ(chianti->mName.CStr(), "chianti");
    EXPECT_EQ(chianti->mId, 1);
    // A kind listed twice needs two units per bottle.
    EXPECT_EQ(chianti->mRecipe, (std::vector<uint8_t>{0, 0, 1}));
    // With at() a missing supply throws and fails the test, so the 0 for labels below is a stored
    // entry, not an absent one.
    EXPECT_EQ(chianti->mMaintenance.at("bottles"), 1);
    EXPECT_EQ(chianti->mMaintenance.at("corks"), 2);
    EXPECT_EQ(chianti->mMaintenance.at("labels"), 0);  // text that is no number
    EXPECT_EQ(chianti->mAveragePrice, 14);
    EXPECT_EQ(Names(chianti->mRegions), (std::set<std::string>{"germany", "italy"}));
    EXPECT_EQ(chianti->mSpecial, 0);

    // Missing children leave the defaults.
    const TBlend* plain = GetBlend(GetBlendId("table_wine"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->mId, 2);
    EXPECT_TRUE(plain->mRecipe.empty());
    EXPECT_TRUE(plain->mMaintenance.empty());
    EXPECT_EQ(plain->mAveragePrice, 0);
    EXPECT_TRUE(plain->mRegions.empty());

    // A grape the grape file lacks stays in the recipe as "no kind".
    const TBlend* legend = GetBlend(3);
    // The element's presence is enough: <special/> has no text and still sets the flag.
    EXPECT_EQ(legend->mSpecial, 1);
    // The unknown nebbiolo keeps its slot, so the recipe's length stays true to the file, and code
    // that walks a recipe has to expect kNoGrapeKind in it.
    EXPECT_EQ(legend->mRecipe, (std::vector<uint8_t>{2, kNoGrapeKind}));
}

TEST_F(CatalogTest, BlendLookupsAnswerNullOr255OutsideTheCatalogue)
{
    PutGrapes({"merlot"});
    PutData("blend.xml", "<data><first/><second/><first><avgprice>99</avgprice></first></data>");
    LoadGrapeKinds();
    LoadBlends();
    ASSERT_EQ(GetBlendCount(), 3);
    EXPECT_EQ(GetBlend(0), nullptr);
    // Identifiers start at 1, so with three blends 1 to 3 are valid and 4 is the first beyond the
    // end.
    EXPECT_EQ(GetBlend(uint8_t(GetBlendCount() + 1)), nullptr);
    EXPECT_EQ(GetBlend(255), nullptr);
    EXPECT_EQ(GetBlendId("unknown"), kNoBlend);
    // A repeated name keeps its first identifier; the repeat still has its own.
    EXPECT_EQ(GetBlendId("first"), 1);
    // Only the third element has a price, so 99 shows that identifier 3 reaches the repeat and not
    // the first entry of that name.
    EXPECT_EQ(GetBlend(3)->mAveragePrice, 99);
}

TEST_F(CatalogTest, LoadingTwiceKeepsOneCopyOfEachEntry)
{
    PutGrapes({"merlot", "syrah"});
    PutData("blend.xml", "<data><red><recipe><merlot/><syrah/></recipe></red></data>");
    PutData("garbage.xml", "<data><leaf><imgfile>garbage/leaf</imgfile></leaf></data>");
    PutData("suppliers.xml", "<countries><italy/><france/></countries>");
    // The second pass must replace the first: if entries were added, there would be four grape
    // kinds and two blends.
    for (int pass = 0; pass < 2; ++pass) {
        LoadGrapeKinds();
        LoadGarbageKinds();
        LoadBlends();
        LoadSupplierCatalog();
    }
    EXPECT_EQ(GetGrapeKindCount(), 2);
    EXPECT_EQ(GetGarbageKindCount(), 1);
    EXPECT_EQ(GetBlendCount(), 1);
    // Counts the grapes inside the blend too, since a reused entry with its recipe appended would
    // hold four.
    EXPECT_EQ(GetBlend(1)->mRecipe.size(), 2u);
    EXPECT_EQ(GetSupplierCatalog().size(), 2u);
}

TEST_F(CatalogTest, ARecipeKeepsItsFirstEightGrapes)
{
    PutGrapes({"merlot"});
    std::string recipe;
    // Ten grapes are two more than a recipe holds. The surplus is dropped with a log line, and the
    // blend itself is kept.
    for (int i = 0; i < 10; ++i)
        recipe += "<merlot/>";
    PutData("blend.xml", "<data><long><recipe>" + recipe + "</recipe></long></data>");
    LoadGrapeKinds();
    LoadBlends();
    EXPECT_EQ(GetBlend(1)->GetRecipeCount(), kMaxRecipeGrapes);
    EXPECT_TRUE(LogHas("Blend long: grape merlot left out"));
}

TEST_F(CatalogTest, GrapeKindsAnswerByIndexAndName)
{
    PutData("grape.xml",
            "<data>\n"
            "  <merlot><imgfile>grapes/merlot</imgfile></merlot>\n"
            "  <riesling/>\n"
            "  <merlot><imgfile>grapes/other</imgfile></merlot>\n"
            "</data>\n");
    LoadGrapeKinds();
    ASSERT_EQ(GetGrapeKindCount(), 3);
    const GrapeKind* merlot = GetGrapeKind(0);
    ASSERT_NE(merlot, nullptr);
    EXPECT_EQ(merlot->mIndex, 0);
    EXPECT_STREQ(merlot->mName.CStr(), "merlot");
    // The two merlots differ only in their picture, so this tells which of them index 0 returns.
    EXPECT_STREQ(merlot->mImageFile.CStr(), "grapes/merlot");
    // A kind without "imgfile" has an empty image; a repeated name its first index.
    EXPECT_STREQ(GetGrapeKind(1)->mImageFile.CStr(), "");
    EXPECT_EQ(GetGrapeKindId("merlot"), 0);
    EXPECT_EQ(GetGrapeKindId("riesling"), 1);
    EXPECT_EQ(GetGrapeKindId("nebbiolo"), kNoGrapeKind);
    EXPECT_EQ(GetGrapeKind(3), nullptr);
    EXPECT_EQ(GetGrapeKind(kNoGrapeKind), nullptr);
    // The pointer merlot is not used after this. The lookups may still be called and answer as for
    // an empty catalogue.
    FreeGrapeKinds();
    EXPECT_EQ(GetGrapeKindCount(), 0);
    EXPECT_EQ(GetGrapeKindId("merlot"), kNoGrapeKind);
}

TEST_F(CatalogTest, GarbageKindsAndSupplierCountriesFollowTheirFiles)
{
    PutData("garbage.xml", "<data><leaf><imgfile>garbage/leaf</imgfile></leaf><snail/></data>");
    PutData("suppliers.xml",
            "<countries><italy><supplies bottles=\"2\"/></italy><france/></countries>");
    LoadGarbageKinds();
    LoadSupplierCatalog();
    ASSERT_EQ(GetGarbageKindCount(), 2);
    EXPECT_STREQ(GetGarbageKind(0)->mImageFile.CStr(), "garbage/leaf");
    EXPECT_STREQ(GetGarbageKind(1)->mName.CStr(), "snail");
    EXPECT_EQ(GetGarbageKind(2), nullptr);
    std::vector<std::string> countries;
    // The catalogue is walked in order of name, not of the file: italy is written first, but
    // france comes out first.
    for (const auto& [name, entry] : GetSupplierCatalog()) {
        countries.push_back(entry->mName.CStr());
        // The file gives no points, so a new entry's points have to start at zero.
        EXPECT_EQ(entry->mPoints[4].x, 0.0f);
    }
    EXPECT_EQ(countries, (std::vector<std::string>{"france", "italy"}));
}

TEST_F(CatalogTest, AMissingFileGivesEmptyCataloguesAndALogLine)
{
    // No data file has been written at this point, so each loader meets a missing file and must
    // leave its catalogue empty without failing.
    LoadGrapeKinds();
    LoadBlends();
    LoadSupplierCatalog();
    EXPECT_EQ(GetGrapeKindCount(), 0);
    EXPECT_EQ(GetBlendCount(), 0);
    EXPECT_TRUE(GetSupplierCatalog().empty());
    EXPECT_TRUE(LogHas("Game data file data/blend.xml cannot be read"));
    // A file without its top-level element is read as empty too.
    PutData("suppliers.xml", "<data><italy/></data>");
    // The file does hold an italy element, so an empty result shows that entries under a wrong
    // top-level element are not taken.
    LoadSupplierCatalog();
    EXPECT_TRUE(GetSupplierCatalog().empty());
    EXPECT_TRUE(LogHas("Game data file data/suppliers.xml has no element <countries>"));
}

}  // namespace

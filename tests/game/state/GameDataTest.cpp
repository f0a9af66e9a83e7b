// The game's data as the build made it (build/*/bin/assets), read through
// the real catalogues, the engine's XML reader and string table: every name
// that one file gives another exists there, identifiers stay within 1 to
// 254, and every picture, sound and display name that the data calls for
// is in the asset folder at its size.
#include "RealDataFixture.h"

#include "core/files/TFile.h"
#include "platform/app/TStringTable.h"
#include "state/BlendCatalog.h"
#include "state/DataFile.h"
#include "state/GrapeCatalog.h"
#include "state/SupplierCatalog.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

// Cross-checks the built data files, so that a name written in one file can be found in the others
// that the game looks it up in. The tests go from grapes through blends, goods for sale and
// countries to the start document and the texts. They load no catalogue themselves and count on
// the base fixture having done so before the body runs. This list of scenes is the yardstick for
// country names in every file. Most checks are EXPECTs, so that one run reports many broken names,
// while ASSERTs mostly guard a pointer or count used next.
const std::set<std::string> kScenes = {"italy", "france", "germany", "portugal", "south_africa"};

class GameDataTest : public RealDataTest {
protected:
    // The string table must be loaded before any label is checked, as ExpectLabel looks only in
    // this table.
    GameDataTest() { mStrings.Load("strings.xml"); }

    // The size of a PNG of the asset folder, from its header; (0, 0) when it
    // is missing or no PNG.
    static std::pair<int, int> PngSize(const std::string& name)
    {
        std::ifstream file(std::string(VL_ASSET_DIR) + "/" + name, std::ios::binary);
        // A PNG starts with 8 bytes of signature, then the length and type of its first chunk, 4
        // bytes each. Width and height follow at bytes 16 and 20, so 24 bytes are enough and the
        // picture is never decoded.
        unsigned char header[24] = {};
        // A missing or shorter file fails the read, so the bytes are looked at only when all 24
        // are there. The letters are at 1 and 2 because byte 0 of the signature is not a letter.
        if (!file.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P' || header[2] != 'N')
            return {0, 0};
        // PNG numbers have their highest byte first: the bytes 0, 0, 1, 224 give 256 + 224 = 480.
        auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
        return {word(16), word(20)};
    }

    void ExpectPicture(const std::string& name, int width, int height)
    {
        // A missing file comes back as (0, 0), so this one comparison covers both a lost picture
        // and one of the wrong size.
        EXPECT_EQ(PngSize(name), std::make_pair(width, height)) << name;
    }

    void ExpectLabel(const std::string& label) { EXPECT_TRUE(mStrings.Has(label.c_str())) << "label " << label; }

    // Every supply and grape sold anywhere, by the suppliers' file.
    void ReadOffers(std::set<std::string>* supplies, std::set<std::string>* seeds)
    {
        // ASSERT can only leave a function that returns void, which is why the results go out
        // through pointers. A failure here ends this function but not the test that called it, so
        // the caller may go on with empty sets.
        TDataFile file("data/suppliers.xml", "countries");
        ASSERT_NE(file.GetTop(), nullptr);
        ForEachDataElement(file.GetTop(), [&](TXmlNode& country) {
            EXPECT_TRUE(kScenes.count(country.GetName().CStr())) << "supplier " << country.GetName().CStr();
            for (const char* kind : {"supplies", "seeds"}) {
                TXmlNode* offer = country.FindChild(kind);
                // Inside the callback this leaves only the current country; the walk then goes on
                // with the next one.
                ASSERT_NE(offer, nullptr) << country.GetName().CStr() << " sells no " << kind;
                // Goods are attributes, with the item as the name and a number as the value. An
                // item sold in several countries ends up in the set once.
                for (const TXmlAttribute& item : offer->Attributes()) {
                    EXPECT_GT(item.value.ToInt(), 0) << item.name.CStr();
                    (std::string(kind) == "seeds" ? seeds : supplies)->insert(item.name.CStr());
                }
            }
        });
    }

    TStringTable mStrings;
};

TEST_F(GameDataTest, GrapeAndGarbageKindsHaveTheirPicturesAndNames)
{
    ASSERT_GT(GetGrapeKindCount(), 0);
    // Indices are handed around as uint8_t, as in the casts below; with 254 kinds the last index
    // is 253.
    ASSERT_LE(GetGrapeKindCount(), 254);
    for (int i = 0; i < GetGrapeKindCount(); ++i) {
        const GrapeKind* grape = GetGrapeKind(uint8_t(i));
        std::string name = grape->mName.CStr();
        // A name lookup answers with the first index. If a name stood at 2 and again at 5, the
        // check at 5 would get 2 and fail.
        EXPECT_EQ(GetGrapeKindId(grape->mName), i) << name << " is listed twice";
        // The data file gives this path with its folder but without the extension, while the bunch
        // picture's path is built from the kind's name.
        ExpectPicture(std::string(grape->mImageFile.CStr()) + ".png", 60, 60);
        ExpectPicture("grapes/bunches/" + name + ".png", 128, 160);
        ExpectLabel(name);
    }
    ASSERT_GE(GetGarbageKindCount(), 3);
    for (int i = 0; i < GetGarbageKindCount(); ++i)
        ExpectPicture(std::string(GetGarbageKind(uint8_t(i))->mImageFile.CStr()) + ".png", 60, 60);
}

TEST_F(GameDataTest, EveryBlendCanBeMadeFromWhatIsSoldAndHasItsBottle)
{
    std::set<std::string> supplies, seeds;
    ReadOffers(&supplies, &seeds);
    TDataFile bottles("data/bottles.xml", "bottlelabels");
    ASSERT_NE(bottles.GetTop(), nullptr);

    // The blends book and the price file walk identifiers 1 to 20.
    ASSERT_EQ(GetBlendCount(), 20);
    EXPECT_EQ(GetBlendId("vino_ultimae"), 20);
    // Blend identifiers run from 1 up to and including the count, unlike grape indices, which
    // start at 0.
    for (int id = 1; id <= GetBlendCount(); ++id) {
        const TBlend* blend = GetBlend(uint8_t(id));
        std::string name = blend->mName.CStr();
        EXPECT_EQ(GetBlendId(blend->mName), id) << name << " is listed twice";
        // The mini-games' boards have a column for each grape: 3 to 5.
        EXPECT_GE(blend->mRecipe.size(), 3u) << name;
        EXPECT_LE(blend->mRecipe.size(), 5u) << name;
        for (uint8_t grape : blend->mRecipe) {
            // Has to stop the test here, because GetGrapeKind answers null for kNoGrapeKind and
            // the next line uses the result.
            ASSERT_NE(grape, kNoGrapeKind) << name << " names a grape the grape file lacks";
            // A known grape is not enough: some supplier has to sell it as a seed, or the blend
            // could never be made.
            EXPECT_TRUE(seeds.count(GetGrapeKind(grape)->mName.CStr())) << GetGrapeKind(grape)->mName.CStr();
        }
        // The loop below would pass silently over an empty list, so emptiness needs its own check.
        EXPECT_FALSE(blend->mMaintenance.empty()) << name;
        for (const auto& [supply, amount] : blend->mMaintenance) {
            EXPECT_GT(amount, 0) << name << " " << supply.CStr();
            EXPECT_TRUE(supplies.count(supply.CStr())) << supply.CStr() << " is sold nowhere";
            ExpectLabel(supply.CStr());
            // Each supply needs a second label for its unit, so bottles also calls for
            // bottles_unit.
            ExpectLabel(std::string(supply.CStr()) + "_unit");
        }
        EXPECT_GT(blend->mAveragePrice, 0) << name;
        // A blend may have no regions. A stray comma at the end of the list does fail, since it
        // yields an empty name that is no scene; the quotes in the message make that visible.
        for (const TString& region : blend->mRegions)
            EXPECT_TRUE(kScenes.count(region.CStr())) << name << " region '" << region.CStr() << "'";
        ExpectPicture("bottles/" + name + ".png", 160, 480);
        ExpectLabel(name);
        TXmlNode* label = bottles.GetTop()->FindChild(blend->mName);
        // The legendary wine's bottle carries no logo, so it is let off before the label place is
        // required.
        if (name == "vino_ultimae")
            continue;
        ASSERT_NE(label, nullptr) << name << " has no label place";
        int x = label->GetAttribute("x").ToInt(), y = label->GetAttribute("y").ToInt();
        // The logo of 264 x 202 at a quarter of its size covers 66 x 50.5 pixels, rounded up to
        // 51. On a bottle of 160 x 480 the place can therefore be at most x 94 and y 429.
        EXPECT_TRUE(x >= 0 && y >= 0 && x + 66 <= 160 && y + 51 <= 480) << name << " logo at " << x << "," << y;
    }
}

// The inventory tells a supply from a seed by the supply's small picture.
TEST_F(GameDataTest, EverythingSoldHasItsPicturesAndShortNameAndOnlySuppliesHaveInventoryPictures)
{
    std::set<std::string> supplies, seeds;
    ReadOffers(&supplies, &seeds);
    // ReadOffers may have given up early, and the loop over an empty set would then check nothing
    // and pass.
    ASSERT_FALSE(supplies.empty());
    for (const std::string& supply : supplies) {
        ExpectPicture("supply/" + supply + ".png", 96, 96);
        ExpectPicture("supply/" + supply + "_inv.png", 64, 64);
        ExpectLabel(supply + "_short");
        // A name in both sets would be ambiguous, because the inventory has only the picture to go
        // by.
        EXPECT_EQ(seeds.count(supply), 0u) << supply << " is sold as a supply and as a seed";
    }
    for (int i = 0; i < GetGrapeKindCount(); ++i) {
        const std::string grape = GetGrapeKind(uint8_t(i))->mName.CStr();
        // Here the picture must be absent, which ExpectPicture cannot express: a grape with such a
        // file would be taken for a supply.
        EXPECT_FALSE(std::filesystem::exists(std::string(VL_ASSET_DIR) + "/supply/" + grape + "_inv.png")) << grape;
        ExpectLabel(grape + "_short");
    }
}

TEST_F(GameDataTest, CountriesHaveAWineryASupplierAJingleAndRoutesToEachOther)
{
    // Together with the lookup of each scene further down, equal sizes mean that the catalogue
    // holds these countries and no others.
    EXPECT_EQ(GetSupplierCatalog().size(), kScenes.size());
    TDataFile wineries("data/wineries.xml", "data");
    TDataFile world("data/worldmap.xml", "data");
    ASSERT_NE(wineries.GetTop(), nullptr);
    ASSERT_NE(world.GetTop(), nullptr);
    for (const char* key : {"assetsdir", "stampprefix", "countryprefix"})
        EXPECT_FALSE(world.GetTop()->GetChildText(key).IsEmpty()) << key;
    TXmlNode* places = world.GetTop()->FindChild("places");
    ASSERT_NE(places, nullptr);
    std::set<std::string> placeNames;
    ForEachDataElement(places, [&](TXmlNode& place) { placeNames.insert(place.GetName().CStr()); });
    // Comparing whole sets catches a place that is missing as well as one that is no scene.
    EXPECT_EQ(placeNames, kScenes);

    // A route is written once, under either place.
    auto route = [&](const std::string& from, const std::string& to, const char* what) {
        // Tries both ways of writing a route. For italy to france it looks under italy for the
        // attribute france, then under france for the attribute italy, and the first value found
        // wins.
        for (auto [a, b] : {std::make_pair(from, to), std::make_pair(to, from)}) {
            TXmlNode* place = places->FindChild(a.c_str());
            TXmlNode* list = place ? place->FindChild(what) : nullptr;
            // A missing place or list gives an empty text, just like a missing attribute, so the
            // search moves on to the other direction.
            TString value = list ? list->GetAttribute(b.c_str()) : TString();
            if (!value.IsEmpty())
                return value.ToInt();
        }
        // No route in either place gives 0, which the callers' checks for a value above 0 turn
        // into a failure.
        return 0;
    };
    for (const std::string& scene : kScenes) {
        SCOPED_TRACE(scene);
        ExpectLabel(scene);
        EXPECT_TRUE(GetSupplierCatalog().count(scene.c_str()));
        EXPECT_TRUE(FileExists(("audio/music/vinhetas/" + scene + ".ogg").c_str()));
        TXmlNode* winery = wineries.GetTop()->FindChild(scene.c_str());
        ASSERT_NE(winery, nullptr);
        // The winery's grape is given by name and has to be one that the grape file knows.
        EXPECT_NE(GetGrapeKindId(winery->GetAttribute("grape")), kNoGrapeKind);
        for (const char* number : {"viniculture_hire_value", "viniculture_hire_production", "wineryprice"})
            EXPECT_GT(winery->GetAttribute(number).ToInt(), 0) << number;
        int rows = winery->GetAttribute("seedbed_rows").ToInt();
        EXPECT_TRUE(rows >= 3 && rows <= 5) << rows;
        // Each pair is asked for from both ends, so a route has to be found whichever place the
        // journey starts from.
        for (const std::string& other : kScenes) {
            if (other == scene)
                continue;
            EXPECT_GT(route(scene, other, "distances"), 0) << "to " << other;
            EXPECT_GT(route(scene, other, "prices"), 0) << "to " << other;
        }
    }
    EXPECT_TRUE(FileExists("audio/music/BG_career_mode.ogg"));
    EXPECT_TRUE(FileExists("audio/sfx/gui/popup_sound.ogg"));
}

TEST_F(GameDataTest, TheStartDocumentHoldsEverySectionAndRecord)
{
    TDataFile start("data/default_profile.xml", "profile");
    ASSERT_NE(start.GetTop(), nullptr);
    TXmlNode* logo = start.GetTop()->FindChild("logo");
    ASSERT_NE(logo, nullptr);
    // Only the element has to be there; its text may be empty.
    for (const char* key : {"text_size", "text_colors", "text_style", "text_scroll", "company_name", "ornament", "bg",
                            "pos_y", "pos_x", "logoCreated"})
        EXPECT_NE(logo->FindChild(key), nullptr) << key;
    // The colour setting is itself the name of a text in the string table, into which the company
    // name is put when the caption is drawn, so it must exist as a label.
    ExpectLabel(logo->GetChildText("text_colors").CStr());
    // Both layers are centred in the logo, so pictures of 264 x 202, the logo's own size, cover it
    // exactly.
    for (const char* picture : {"bg", "ornament"})
        ExpectPicture("gui/customlogo/" + std::string(logo->GetChildText(picture).CStr()) + ".png", 264, 202);
    for (int n = 1; n <= 9; ++n) {
        ExpectPicture("gui/customlogo/backgrounds_0" + std::to_string(n) + ".png", 264, 202);
        ExpectPicture("gui/customlogo/orna_0" + std::to_string(n) + ".png", 264, 202);
    }

    const char* required[] = {"money", "total_income", "game_days", "game_weeks", "current_scene", "current_screen",
                              "wineries", "special_blends", "wine_blends", "countries", "wines", "quality_records",
                              "price_records", "location_key_map", "quest_key_map", "minigame1", "minigame2",
                              "minigame3", "game_over_flag"};
    // These spellings are the element names in the document and have to match it letter for
    // letter.
    for (const char* mode : {"carreer_mode", "free_mode"}) {
        SCOPED_TRACE(mode);
        TXmlNode* branch = start.GetTop()->FindChild(mode);
        ASSERT_NE(branch, nullptr);
        for (const char* section : required)
            EXPECT_NE(branch->FindChild(section), nullptr) << section;
        EXPECT_GT(branch->GetChildText("money").ToInt(), 0);
        EXPECT_TRUE(kScenes.count(branch->GetChildText("current_scene").CStr()));
        std::set<int> records;
        ForEachDataElement(branch->FindChild("quality_records"), [&](TXmlNode& record) {
            records.insert(record.GetChildText("blend_type").ToInt());
            EXPECT_EQ(record.GetChildText("quality").ToInt(), 0);
        });
        // The set drops repeats. With 20 blends, 20 different numbers whose smallest is 1 and
        // largest is 20 can only be 1 to 20, so these three checks prove one record for each
        // blend.
        EXPECT_EQ(records.size(), size_t(GetBlendCount()));
        EXPECT_EQ(*records.begin(), 1);
        EXPECT_EQ(*records.rbegin(), GetBlendCount());
        ForEachDataElement(branch->FindChild("wine_blends"), [&](TXmlNode& known) {
            // The known blends are stored as identifiers in the elements' text, and each has to
            // lead to a blend in the catalogue.
            EXPECT_NE(GetBlend(uint8_t(known.GetText().ToInt())), nullptr) << known.GetText().CStr();
        });
        bool italy = false;
        ForEachDataElement(branch->FindChild("countries"), [&](TXmlNode& country) {
            EXPECT_TRUE(kScenes.count(country.GetChildText("name").CStr()));
            // The flag stays set once italy has been met with state 1, whatever countries follow
            // it.
            italy |= country.GetChildText("name") == "italy" && country.GetChildText("state").ToInt() == 1;
        });
        EXPECT_TRUE(italy);
        // The starting seeds are attributes named after grapes, so it is the attribute's name that
        // is looked up, not its value.
        for (const TXmlAttribute& seed : branch->FindChild("seeds")->Attributes())
            EXPECT_NE(GetGrapeKindId(seed.name), kNoGrapeKind) << seed.name.CStr();
    }
    // The checks from here on concern the career branch alone and are not asked of free mode.
    TXmlNode* career = start.GetTop()->FindChild("carreer_mode");
    EXPECT_STREQ(career->FindChild("tutorial")->GetChildText("chapter").CStr(), "chapter1");
    EXPECT_NE(career->FindChild("vinoultimae_pieces"), nullptr);
    EXPECT_STREQ(career->FindChild("wineries_unlocked")->GetChildText("winery").CStr(), "italy");
}

// The texts the game fills with a count of one read as one: the end
// dialog's day and week, the time played, the vineyard's grapes a day, and
// the texts it picks for one star.
TEST_F(GameDataTest, TextsWithACountOfOneReadAsOne)
{
    // Texts take up to three values; those with fewer leave the rest empty.
    struct Case {
        const char* label;
        const char* args[3];
    };
    const Case cases[] = {
        {"completed_vino_body", {"1", "1", ""}},
        {"elapsed_time", {" 1", " 1", ""}},
        {"vineyard_finish_grapes", {"1", "", ""}},
        {"hire_vineyard_body", {"1", "120", "1"}},
        {"hire_vineyard_nothing", {"1", "", ""}},
        {"hire_selecting_level_one", {"1", "50", ""}},
        {"quest_step_wine_star", {"15", "Bordeaux Rouge", "1"}},
        {"quest_hint_wine_star", {"Bordeaux Rouge", "France", "1"}},
    };
    // The word boundary before the 1 keeps larger numbers out: "1 days" is found, but "11 days"
    // and "21 days" are not.
    const std::regex plural("\\b1 (weeks|days|stars|grapes|bottles|units)\\b");
    for (const Case& c : cases) {
        ExpectLabel(c.label);
        const std::string text = mStrings.GetString(c.label, c.args[0], c.args[1], c.args[2]).CStr();
        EXPECT_FALSE(std::regex_search(text, plural)) << c.label << ": " << text;
        // A text that lost its count would pass the search for plurals, so a 1 has to appear in it
        // as well.
        EXPECT_NE(text.find('1'), std::string::npos) << c.label << ": " << text;
    }
}

}  // namespace

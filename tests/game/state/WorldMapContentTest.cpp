// The world map's content as the build made it (build/*/bin/assets): every
// place of data/worldmap.xml has its country picture, its stamp animation
// with the "Over" and "Out" its button plays and its click mask; every two
// places are joined by a route with days, a price and a vehicle; a new
// career can pay its first journey; the tickets, the travellers and the
// map's sounds are there.
#include "FileLayerFixture.h"

#include "core/animation/AnimationFiles.h"
#include "core/xml/TXmlNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Exists looks into this folder directly on disk, while the documents and animations are read
// through the engine's file layer, which reaches the same folder by the link made in SetUp.
const std::filesystem::path kAssets = VL_ASSET_DIR;

bool Exists(const std::string& name)
{
    // A missing path and a folder of that name both give false.
    return std::filesystem::is_regular_file(kAssets / name);
}

// The engine's file layer reads the built asset folder as the test's own.
class WorldMapContentTest : public FileLayerTest {
protected:
    void SetUp() override
    {
        // The link cannot be created while something stands at its path, so the test's own asset
        // folder goes first.
        std::filesystem::remove_all(mTemp / "assets");
        std::filesystem::create_directory_symlink(kAssets, mTemp / "assets");
        // The index comes after the link, so that it is made from the build's files, and before
        // the first document is loaded.
        BuildAssetIndex();
        // A fatal failure in SetUp keeps the test's body from running, so the tests use mData and
        // mPlaces without checking them for null.
        ASSERT_TRUE(mDocument.LoadFile("data/worldmap.xml"));
        mData = mDocument.FindChild("data");
        ASSERT_NE(mData, nullptr);
        mPlaces = mData->FindChild("places");
        ASSERT_NE(mPlaces, nullptr);
        for (size_t i = 0; i < mPlaces->ChildCount(); ++i)
            mNames.push_back(mPlaces->ChildAt(i)->GetName().CStr());
    }

    std::string Text(const char* element) const { return mData->GetChildText(element).CStr(); }

    // A route's value written under either place ("" when neither has it).
    std::string Route(const std::string& from, const std::string& to, const char* kind) const
    {
        // The direction asked for wins, the opposite one is the fallback: for italy to france, the
        // "france" attribute under italy is tried first, then "italy" under france. An empty
        // attribute counts as a missing one.
        for (auto [origin, destination] : {std::pair{from, to}, std::pair{to, from}}) {
            TXmlNode* place = mPlaces->FindChild(origin.c_str());
            TXmlNode* values = place ? place->FindChild(kind) : nullptr;
            std::string value = values ? values->GetAttribute(destination.c_str()).CStr() : "";
            if (!value.empty())
                return value;
        }
        return "";
    }

    TXmlNode mDocument;
    // Both pointers lead into mDocument's tree and own nothing; loading another document into it
    // would leave them dangling.
    TXmlNode* mData = nullptr;
    TXmlNode* mPlaces = nullptr;
    // The places' names in the order of the document.
    std::vector<std::string> mNames;
};

TEST_F(WorldMapContentTest, TheMapHoldsTheFiveCountriesOfTheGame)
{
    TXmlNode wineries;
    ASSERT_TRUE(wineries.LoadFile("data/wineries.xml"));
    TXmlNode* data = wineries.FindChild("data");
    ASSERT_NE(data, nullptr);
    std::vector<std::string> countries;
    for (size_t i = 0; i < data->ChildCount(); ++i)
        countries.push_back(data->ChildAt(i)->GetName().CStr());
    // Vectors compare element by element, so the places must stand in the same order as the
    // wineries, not only bear the same names.
    EXPECT_EQ(mNames, countries);
    EXPECT_EQ(Text("assetsdir"), "gui/worldmap/");
    EXPECT_EQ(Text("stampprefix"), "stamp_");
    EXPECT_EQ(Text("countryprefix"), "country_");
}

TEST_F(WorldMapContentTest, EveryTwoPlacesHaveDaysAPriceAndAVehicle)
{
    for (const std::string& from : mNames)
        for (const std::string& to : mNames) {
            if (from == to)
                continue;
            // std::stoi throws on an empty text; with the leading "0" a missing route reads as 0
            // and fails with both names shown, while "12" becomes "012", still 12 in base ten.
            EXPECT_GT(std::stoi("0" + Route(from, to, "distances")), 0) << from << " to " << to;
            EXPECT_GT(std::stoi("0" + Route(from, to, "prices")), 0) << from << " to " << to;
            std::string vehicle = Route(from, to, "vehicles");
            EXPECT_TRUE(vehicle == "0" || vehicle == "1") << from << " to " << to << ": '" << vehicle << "'";
        }
}

TEST_F(WorldMapContentTest, ANewCareerCanPayItsFirstJourneyFromItaly)
{
    TXmlNode profile;
    ASSERT_TRUE(profile.LoadFile("data/default_profile.xml"));
    TXmlNode* career = profile.FindChild("profile") ? profile.FindChild("profile")->FindChild("carreer_mode") : nullptr;
    ASSERT_NE(career, nullptr);
    // The prices below are those from italy, so they say something about the first journey only if
    // the career starts there.
    ASSERT_EQ(std::string(career->GetChildText("current_scene").CStr()), "italy");
    const int money = std::stoi(career->GetChildText("money").CStr());
    for (const std::string& to : mNames)
        if (to != "italy")
            EXPECT_LE(std::stoi(Route("italy", to, "prices")), money) << to;
}

TEST_F(WorldMapContentTest, EveryPlaceHasItsCountryPictureStampAndMask)
{
    const std::string folder = Text("assetsdir");
    for (const std::string& place : mNames) {
        // The common start of the stamp's files, such as gui/worldmap/stamp_italy, to which
        // "_hit.png", ".png" and ".xml" are added.
        const std::string stamp = folder + Text("stampprefix") + place;
        EXPECT_TRUE(Exists(folder + Text("countryprefix") + place + ".png")) << place;
        EXPECT_TRUE(Exists(stamp + "_hit.png")) << place;
        // Item tooltips show the stamp's sheet as a picture of its own.
        EXPECT_TRUE(Exists(stamp + ".png")) << place;

        TAnimationData animation;
        ASSERT_TRUE(ReadAnimationXml((stamp + ".xml").c_str(), place.c_str(), animation))
            << place;
        // The animation names its sheet without the folder.
        EXPECT_EQ(std::string(animation.mImageFile.CStr()), Text("stampprefix") + place + ".png");
        ASSERT_GE(animation.mFrames.size(), 2u) << place;
        for (const TAnimationFrame& frame : animation.mFrames) {
            // A frame may touch the sheet's edge but not cross it: on a sheet 200 wide, a frame at
            // 100 may be at most 100 wide.
            EXPECT_LE(frame.mX + frame.mW, animation.mImageWidth) << place;
            EXPECT_LE(frame.mY + frame.mH, animation.mImageHeight) << place;
        }
        // The script is searched as text and not run, so this shows that the functions are written
        // there, not that they work.
        const std::string script = animation.mScript.CStr();
        for (const char* function : {"function DoAnim", "function Over", "function Out"})
            EXPECT_NE(script.find(function), std::string::npos) << place << " lacks " << function;
    }
}

TEST_F(WorldMapContentTest, TicketsTravellersAndSoundsAreThere)
{
    for (const char* name : {"gui/worldmap/bg.png", "gui/worldmap/ticket_train.png", "gui/worldmap/ticket_plane.png",
                             "gui/worldmap/anim/travel_train.png", "gui/worldmap/anim/travel_plane.png",
                             "audio/sfx/world_map/mouse_over.ogg", "audio/sfx/world_map/train.ogg",
                             "audio/sfx/world_map/plane.ogg"})
        EXPECT_TRUE(Exists(name)) << name;
    for (const char* vehicle : {"train", "plane"}) {
        const std::string name = std::string("gui/worldmap/anim/travel_") + vehicle;
        TAnimationData animation;
        ASSERT_TRUE(ReadAnimationXml((name + ".xml").c_str(), name.c_str(), animation));
        EXPECT_EQ(std::string(animation.mImageFile.CStr()), std::string("travel_") + vehicle + ".png");
        EXPECT_GE(animation.mFrames.size(), 2u) << name;
        // A traveller's script needs DoAnim alone; Over and Out are asked only of the stamps.
        EXPECT_NE(std::string(animation.mScript.CStr()).find("function DoAnim"), std::string::npos) << name;
    }
}

}  // namespace

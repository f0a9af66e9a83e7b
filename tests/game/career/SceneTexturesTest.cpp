// The background and scene pictures a running game holds, in the running
// engine with small pictures of the test's own.
#include "core/windows/ScriptedWindowFixture.h"

#include "career/SceneTextures.h"
#include "platform/renderer/TTexture.h"

#include <string>
#include <vector>

namespace {

// Names are kept without ".png", which the tests add when they write a file. The order matters:
// the missing-picture test compares the log with this list as it stands, so it has to follow the
// loading order. The count of 16 is also checked below and changes with the list.
const std::vector<std::string> kBackgrounds = {
    "backgrounds/dialog",    "awards/qualityframe",   "awards/quantityframe", "gui/customlogo/fundo",
    "gui/customoptions/bg",  "gui/mainmenu/mainmenu", "gui/memberguild/bg",   "gui/profilemanager/bg",
    "gui/ranking/bg",        "gui/supplier/bg",       "gui/tutorial/bg_h",    "gui/tutorial/bg_v",
    "gui/tutorial/bg_tooltip", "gui/winery/bg",       "gui/worldmap/bg",      "popups/newlocations",
};

std::vector<std::string> Names(const std::vector<TString>& held)
{
    std::vector<std::string> names;
    for (const TString& name : held)
        names.push_back(name.CStr());
    return names;
}

// Takes its list by value, so sorting leaves the load order of kBackgrounds intact.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

class SceneTexturesTest : public ScriptedWindowTest {
protected:
    // Writes seven pictures for a country: five parts, the guild mask and the guild member
    // picture. With guildMask false the mask alone is left out, which gives six.
    void WriteScene(const std::string& country, bool guildMask = true)
    {
        for (const char* part : {"bg", "cellar_hit", "port_hit", "supplier_hit", "winery_hit"})
            WritePicture("scenes/" + country + "/" + part + ".png", 8, 6, kGreen);
        if (guildMask)
            WritePicture("scenes/" + country + "/guild_hit.png", 8, 6, kGreen);
        WritePicture("guildmembers/" + country + ".png", 8, 6, kBlue);
    }
    // Both releases run inside the window run, after the body, so nothing the body loaded is still
    // held when the next run starts. They also run when the body returns early.
    void RunTextures(const std::function<void()>& body)
    {
        RunWindows([&](TWindowManager*) {
            body();
            ReleaseBackgrounds();
            ReleaseSceneTextures();
        });
    }
    // The log lines of pictures that were not found, in order: the name each names.
    std::vector<std::string> MissingNames() const
    {
        const std::string marker = "Failed to find asset ";
        std::vector<std::string> names;
        const std::string log = LogText();
        // The name runs from the end of the marker to the next space, so "Failed to find asset
        // gui/ranking/bg ..." yields "gui/ranking/bg". If no space follows, substr stops at the
        // end of the log.
        for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
            size_t start = at + marker.size();
            names.push_back(log.substr(start, log.find(' ', start) - start));
        }
        return names;
    }
};

TEST_F(SceneTexturesTest, EachMissingBackgroundCostsOneLogLineInTheirOrder)
{
    RunTextures([&] {
        PreloadBackgrounds();
        // This test writes no pictures, so every name must fail. Comparing whole lists catches a
        // repeated or skipped line as well as a changed order.
        EXPECT_EQ(MissingNames(), kBackgrounds);
        EXPECT_TRUE(HeldBackgrounds().empty());
    });
}

TEST_F(SceneTexturesTest, BackgroundsAreHeldOnceHoweverOftenTheyArePreloaded)
{
    for (const std::string& name : kBackgrounds)
        WritePicture(name + ".png", 8, 6, kRed);
    RunTextures([&] {
        PreloadBackgrounds();
        EXPECT_EQ(Names(HeldBackgrounds()), Sorted(kBackgrounds));
        // A weak pointer watches the texture without owning it. The pointer Get returned is gone
        // by the end of the statement, so the count below covers the lasting owners only.
        std::weak_ptr<TTexture> held = TTexture::Get("gui/winery/bg", 0);
        const long owners = held.use_count();
        PreloadBackgrounds();
        EXPECT_EQ(HeldBackgrounds().size(), 16u);
        // A second preload that added another reference would raise this count even if the list
        // still had 16 names.
        EXPECT_EQ(held.use_count(), owners);
        EXPECT_EQ(TTexture::Get("gui/winery/bg", 0), held.lock());
        EXPECT_TRUE(MissingNames().empty());
        // Released, a picture nobody else holds is freed.
        ReleaseBackgrounds();
        EXPECT_TRUE(HeldBackgrounds().empty());
        EXPECT_TRUE(held.expired());
    });
}

TEST_F(SceneTexturesTest, ACountrysSevenPicturesAreHeldUntilTheNextJourney)
{
    WriteScene("italy");
    WriteScene("france");
    RunTextures([&] {
        // Listed in name order, because the held names are compared without sorting them first.
        const std::vector<std::string> italy = {"guildmembers/italy",    "scenes/italy/bg",
                                                "scenes/italy/cellar_hit", "scenes/italy/guild_hit",
                                                "scenes/italy/port_hit",   "scenes/italy/supplier_hit",
                                                "scenes/italy/winery_hit"};
        LoadSceneTextures("italy");
        EXPECT_EQ(Names(HeldSceneTextures()), italy);
        ReleaseSceneTextures();
        LoadSceneTextures("italy");
        EXPECT_EQ(Names(HeldSceneTextures()), italy);
        ReleaseSceneTextures();
        LoadSceneTextures("france");
        // Seven rather than fourteen shows that Italy's pictures have left the list.
        EXPECT_EQ(HeldSceneTextures().size(), 7u);
        EXPECT_EQ(Names(HeldSceneTextures()).front(), "guildmembers/france");
    });
}

TEST_F(SceneTexturesTest, ACountryWithoutAGuildMaskHoldsTheOtherSixAndLogsOnce)
{
    WriteScene("portugal", false);
    RunTextures([&] {
        LoadSceneTextures("portugal");
        const std::vector<std::string> held = Names(HeldSceneTextures());
        EXPECT_EQ(held.size(), 6u);
        EXPECT_EQ(std::count(held.begin(), held.end(), "scenes/portugal/guild_hit"), 0);
        // One missing picture does not stop the rest from loading, and it is reported a single
        // time.
        EXPECT_EQ(MissingNames(), std::vector<std::string>({"scenes/portugal/guild_hit"}));
    });
}

}  // namespace

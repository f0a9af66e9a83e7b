// The guild and the legendary wine as the build made them, in a running
// career at the game's screen size: every country of the game's data has
// its guild member's portrait and texts and opens its guild, and
// "scripts/vinopiece.lua" shows the fifteen pieces of the bottle, each an
// animation that loads, in its layer and inside the bottle's box. The
// screens are kept as screenshots to be looked at.
#include "CareerFixture.h"
#include "GameAssetLinks.h"
#include "game/GameScreenshot.h"

#include "career/TGuildWindow.h"
#include "career/TVinoUltimaeWindow.h"
#include "core/animation/TAnimatedSprite.h"
#include "core/windows/TButton.h"
#include "core/windows/TText.h"
#include "platform/app/TStringTable.h"
#include "platform/renderer/TTexture.h"
#include "shell/widgets/TShadowedButton.h"
#include "state/DataFile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Both tests work on the build's linked assets inside RunCareer, so they judge the game's own
// data. The first reads the country names from the data file, puts one request into each country's
// record and opens a guild on it by hand. The second sets the piece counts first and lets the
// dialog script build the bottle's window, then measures the sprites it finds there.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class GuildContentTest : public CareerTest {
protected:
    // The links are made before a test body can start the career, so the assets are in place when
    // it loads them.
    GuildContentTest() { LinkGameAssets(VL_ASSET_DIR, mTemp / "wd/assets"); }

    // The display and the root window get the same size, so window rectangles and the kept
    // screenshots share one set of coordinates.
    static void UseGameScreen()
    {
        TPlatform::GetInstance()->SetDisplay(kScreenWidth, kScreenHeight, false);
        TWindowManager::GetInstance()->GetScreen()->Resize(kScreenWidth, kScreenHeight);
    }

    // The countries as the game's data names them.
    static std::vector<std::string> Countries()
    {
        std::vector<std::string> countries;
        TDataFile wineries("data/wineries.xml", "data");
        // A data file without a top element leaves the list empty instead of failing here; the
        // caller has to check the count.
        if (wineries.GetTop())
            ForEachDataElement(wineries.GetTop(), [&](TXmlNode& c) { countries.push_back(c.GetName().CStr()); });
        return countries;
    }

    static TStringTable* Strings() { return TPlatform::GetInstance()->GetStringTable(); }
};

TEST_F(GuildContentTest, EveryCountryHasItsGuildMemberWithPortraitAndTexts)
{
    RunCareer([&] {
        UseGameScreen();
        MakeProfile("Ann");
        TCarreer* career = StartCareer();
        Build("test_quest = { getAvailableText = function() SetAvailableTxt( 'A case of your finest red, please.' ) end }");
        const std::vector<std::string> countries = Countries();
        // This must be fatal: with an empty list the loop below would pass without having looked
        // at a single guild.
        ASSERT_EQ(countries.size(), 5u);
        auto& records = GetPlayerState()->GetCountries();
        for (const std::string& country : countries) {
            SCOPED_TRACE(country);
            for (const char* suffix : {"_guild_name", "_guild_descr", "_idle"}) {
                const TString label = (country + suffix).c_str();
                EXPECT_TRUE(Strings()->Has(label)) << label.CStr();
                EXPECT_FALSE(Strings()->GetString(label).IsEmpty());
            }
            // Indexing makes the record when the country has none, so the find below cannot miss,
            // and assign drops whatever requests the record held before.
            records[country.c_str()].mRequests.assign(1, QuestStatus{"test_quest", kRequestAvailable});
            auto* guild = new TGuildWindow();
            // The guild gets the address of the entry in the player's own map, so the entry has to
            // stay in place while the window is open.
            guild->SetCountry(&*records.find(country.c_str()));
            ASSERT_TRUE(TWindowManager::GetInstance()->GetTopModal()->AddChild(guild, true));
            ASSERT_NE(guild->GetPortrait(), nullptr);
            ASSERT_NE(guild->GetPortrait()->GetTexture(), nullptr);
            EXPECT_EQ(guild->GetPortrait()->GetWidth(), 430);
            EXPECT_EQ(guild->GetPortrait()->GetHeight(), 640);
            EXPECT_NE(guild->GetTexture(), nullptr);
            ASSERT_NE(guild->GetMainButton(), nullptr);
            EXPECT_GT(guild->GetMainButton()->GetWidth(), 100);
            ASSERT_NE(guild->GetCloseButton(), nullptr);
            KeepGameScreenshot(("guild-" + country + ".png").c_str(), kScreenWidth);
            guild->ShowDescription();
            KeepGameScreenshot(("guild-" + country + "-member.png").c_str(), kScreenWidth);
            // The guild is taken out of the modal before it is deleted, so the modal keeps no
            // pointer to a dead window when the next country's guild is added.
            TWindowManager::GetInstance()->GetTopModal()->RemoveChild(guild);
            delete guild;
        }
        EndCareer(career);
    });
}

TEST_F(GuildContentTest, TheLegendaryBottleHasFifteenPiecesThatLoadInTheirLayersInsideItsBox)
{
    RunCareer([&] {
        UseGameScreen();
        MakeProfile("Ann");
        TCarreer* career = StartCareer();
        GetPlayerState()->SetVinoUltimaePieces(15);
        // One piece fewer shown than owned makes exactly one piece new, the fifteenth; opening the
        // window has to bring the shown count up to 15.
        career->SetShownVinoPieces(14);
        StartMessageLoop();
        Build("DisplayDialog{ 'scripts/vinopiece.lua' }");
        Idle();
        auto* window = Find<TVinoUltimaeWindow>("vino_bottle");
        ASSERT_NE(window, nullptr);
        const auto& pieces = window->GetRootSprite()->GetChildren();
        ASSERT_EQ(pieces.size(), 15u);
        std::map<int, int> perLayer;
        const TRect box = window->GetScreenRect();
        for (const TSpriteRef& sprite : pieces) {
            auto piece = std::static_pointer_cast<TAnimatedSprite>(sprite);
            ASSERT_NE(piece->GetAnimatedTexture(), nullptr);
            ++perLayer[piece->GetLayer()];
            TRect bounds;
            // Drawing from the box's top left corner at scale 1 gives bounds in screen
            // coordinates, which can be compared with the box directly.
            piece->GetBounds(bounds, TDrawSpec(TVec2(float(box.left), float(box.top)), 1.0f, 1.0f, 0), -1);
            EXPECT_GE(bounds.left, box.left);
            EXPECT_GE(bounds.top, box.top);
            EXPECT_LE(bounds.right, box.right);
            EXPECT_LE(bounds.bottom, box.bottom);
        }
        // Only layers that occur get an entry, so a piece in any other layer fails the comparison
        // too; 9 + 3 + 3 makes up the fifteen.
        EXPECT_EQ(perLayer, (std::map<int, int>{{0, 9}, {1, 3}, {2, 3}}));
        EXPECT_EQ(career->GetShownVinoPieces(), 15);
        auto* count = Find<TText>("vino_count");
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->GetText(), Strings()->GetString("vino_piece_text", "15"));
        // The last piece shines as it appears; later it rests like the others.
        Advance(400);
        KeepGameScreenshot("vino-ultimae-new-piece.png", kScreenWidth);
        Advance(5000);
        // Another 4 seconds pass in forty steps of 100 ms, each with an Idle, so the animation is
        // led to its rest gradually and not only by one long jump.
        for (int i = 0; i < 40; ++i) {
            Advance(100);
            Idle();
        }
        KeepGameScreenshot("vino-ultimae.png", kScreenWidth);
        EndCareer(career);
    });
}

}  // namespace

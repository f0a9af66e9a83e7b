// The legendary-wine window in a running career: the pieces the player has
// found drawn by layer where their registration points put them, the ones
// the career has not shown yet animated with one jingle, the career's count
// raised, and a table that lists too few pieces (or none) showing the rest.
#include "CareerFixture.h"

#include "ImageEncoders.h"
#include "career/TVinoUltimaeWindow.h"
#include "core/animation/TAnimatedSprite.h"
#include "core/xml/XmlEscape.h"
#include "platform/sound/TSound.h"

#include <gtest/gtest.h>

#include <png.h>

namespace {

// A piece's resting frame and its animated one.
constexpr uint32_t kRest[] = {0xC02020, 0x20C020, 0x2020C0};
constexpr uint32_t kLit = 0xE0C020;
constexpr const char kDoAnim[] = "function DoAnim() SetCurrentFrame(1); pause(100000) end";

class VinoUltimaeWindowTest : public CareerTest {
protected:
    // The game's sounds, for the new-piece jingle.
    VinoUltimaeWindowTest()
    {
        std::filesystem::create_directory_symlink(std::filesystem::path(VL_ASSET_DIR) / "audio", mTemp / "wd/assets/audio");
    }

    // The asset map is read when the engine starts: pieces are put first.
    // Piece n: a 10 x 10 square in its colour (frame 1) and gold (frame 2),
    // placed at (x, y) of the window by the registration point (-x, -y).
    void PutPiece(int n, int x, int y)
    {
        TPngSpec spec;
        spec.width = 20;
        spec.height = 10;
        spec.colorType = PNG_COLOR_TYPE_RGB;
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 20; ++column) {
                const uint32_t rgb = column < 10 ? kRest[n % 3] : kLit;
                spec.data.insert(spec.data.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
            }
        const std::string name = "pieces/p" + std::to_string(n);
        mTemp.Write("wd/assets/" + name + ".png", EncodePng(spec));
        const std::string reg = " regx=\"" + std::to_string(-x) + "\" regy=\"" + std::to_string(-y) + "\"";
        mTemp.Write("wd/assets/" + name + ".xml",
                    "<sequence><img name=\"p" + std::to_string(n) + ".png\"/><framelist>"
                    "<frame x=\"0\" y=\"0\" w=\"10\" h=\"10\"" + reg + "/>"
                    "<frame x=\"10\" y=\"0\" w=\"10\" h=\"10\"" + reg + "/></framelist>"
                    "<script luascript=\"" + XmlEscape(kDoAnim).CStr() + "\"/></sequence>");
    }

    // A career whose player has found `found` pieces, of which the career
    // has shown `shown`.
    static TCarreer* CareerWith(int found, int shown)
    {
        MakeProfile("Ann");
        TCarreer* career = StartCareer();
        GetPlayerState()->SetVinoUltimaePieces(found);
        career->SetShownVinoPieces(shown);
        return career;
    }

    // The window made by script at (100, 50) with the pieces' table text.
    static TVinoUltimaeWindow* Open(const std::string& pieces)
    {
        Build("MakeDialog{ VinoUltimaeWindow{ name = 'vino', x = 100, y = 50, w = 60, h = 60" +
              (pieces.empty() ? std::string() : ", pieces = " + pieces) + " } }");
        return Find<TVinoUltimaeWindow>("vino");
    }
    static void Close(TVinoUltimaeWindow* window)
    {
        TWindowManager::GetInstance()->DeleteLater(window);
        TWindowManager::GetInstance()->FlushDeletes();
    }

    // Whether the career started a jingle (it plays until its end is seen).
    static bool JinglePlaying(TCarreer* career) { return career->IsJinglePlaying(); }
    // The jingle ends and the career's next step notices it.
    static void EndJingle(TCarreer* career)
    {
        career->GetJingleCallBack().ClearPending();
        career->Update();
    }

    // The frame each piece shows now, in the root's (layer) order.
    static std::vector<int> Frames(TVinoUltimaeWindow* window)
    {
        std::vector<int> frames;
        for (const TSpriteRef& child : window->GetRootSprite()->GetChildren())
            frames.push_back(std::static_pointer_cast<TAnimatedSprite>(child)->GetFrame());
        return frames;
    }
};

constexpr const char kThreePieces[] =
    "{ { path = 'pieces/p0', layer = 0 }, { path = 'pieces/p1', layer = 0 }, { path = 'pieces/p2', layer = 0 } }";

TEST_F(VinoUltimaeWindowTest, OnlyTheNewPieceAnimatesAndTheCareerCountsItShownSoTheSecondOpeningIsQuiet)
{
    for (int n = 0; n < 3; ++n)
        PutPiece(n, 10 * n, 0);
    RunCareer([&] {
        TCarreer* career = CareerWith(3, 2);
        TVinoUltimaeWindow* window = Open(kThreePieces);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Frames(window), (std::vector<int>{0, 0, 1}));
        EXPECT_EQ(career->GetShownVinoPieces(), 3);
        EXPECT_TRUE(JinglePlaying(career));
        ASSERT_NE(career->GetJingleSound(), nullptr);
        EXPECT_EQ(career->GetJingleSound()->GetName(), TString("audio/music/event_new_vino_piece.ogg"));
        // Each piece where its registration point puts it: the new one lit.
        EXPECT_EQ(PixelAt(105, 55), kRest[0]);
        EXPECT_EQ(PixelAt(115, 55), kRest[1]);
        EXPECT_EQ(PixelAt(125, 55), kLit);
        Close(window);
        EndJingle(career);
        ASSERT_FALSE(JinglePlaying(career));

        window = Open(kThreePieces);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Frames(window), (std::vector<int>{0, 0, 0}));
        EXPECT_FALSE(JinglePlaying(career));
        Close(window);
    });
}

TEST_F(VinoUltimaeWindowTest, APieceOfAHigherLayerIsDrawnOverTheLowerOnesWhateverTheTableOrder)
{
    for (int n = 0; n < 3; ++n)
        PutPiece(n, 0, 0);
    RunCareer([&] {
        CareerWith(3, 3);
        TVinoUltimaeWindow* window = Open("{ { path = 'pieces/p2', layer = 2 }, { path = 'pieces/p1', layer = 1 },"
                                          "  { path = 'pieces/p0', layer = 0 } }");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(PixelAt(104, 54), kRest[2]);
        Close(window);
    });
}

struct TShortTableCase {
    const char* title;
    const char* pieces;  // empty: no "pieces" key
    int found;
    std::vector<int> frames;
    bool jingle;
};

TEST_F(VinoUltimaeWindowTest, NoPiecesOrATableTooShortShowWhatThereIsWithoutFailing)
{
    const TShortTableCase cases[] = {
        {"no pieces found", kThreePieces, 0, {}, false},
        {"no table", "", 2, {}, true},
        {"two of three listed", "{ { path = 'pieces/p0' }, { path = 'pieces/p1' } }", 3, {1, 1}, true},
        {"a hole in the list", "{ { path = 'pieces/p0' }, 7, { path = 'pieces/p2' } }", 3, {1, 1}, true},
        {"a piece without a picture", "{ { path = 'pieces/none' } }", 1, {0}, true},
    };
    for (int n = 0; n < 3; ++n)
        PutPiece(n, 10 * n, 0);
    RunCareer([&] {
        for (const TShortTableCase& c : cases) {
            SCOPED_TRACE(c.title);
            TCarreer* career = CareerWith(c.found, 0);
            TVinoUltimaeWindow* window = Open(c.pieces);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(Frames(window), c.frames);
            EXPECT_EQ(JinglePlaying(career), c.jingle);
            EXPECT_EQ(career->GetShownVinoPieces(), c.found);
            Close(window);
            EndCareer(career);
        }
    });
}

}  // namespace

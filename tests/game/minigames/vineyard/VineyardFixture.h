// The vineyard over the game's built content in a running career, on the
// test's stepped clock: a step is 32 ms of the clock, the frame's tasks
// (the animations) and one tick of the game, as the production screen
// gives it. The rows' generator is seeded by the test.
#pragma once

#include "game/production/WineryFixture.h"

#include "core/base/TRandom.h"
#include "core/base/TTaskList.h"
#include "minigames/vineyard/TViniculture.h"

#include <filesystem>
#include <string>

class VineyardTest : public WineryTest {
protected:
    VineyardTest()
    {
        namespace fs = std::filesystem;
        for (const char* entry : {"minigame1", "anim", "minigame3", "audio"})
            fs::create_directory_symlink(fs::path(VL_ASSET_DIR) / entry, fs::path(mTemp / "wd/assets") / entry);
        SetMiniGameFactory(kVineyardGame, [] { return new TViniculture(); });
        VineyardRandom().Seed(5489u);
    }

    // A wineries file of the test's, written before the run (the asset
    // folder is read at the start); its name for Open.
    std::string Wineries(const std::string& name, const std::string& elements)
    {
        mTemp.Write("wd/assets/test/" + name + ".xml", "<data>" + elements + "</data>");
        return "test/" + name + ".xml";
    }

    // A career whose layer holds the game under a host, set up for the
    // scene (from a wineries file of the test's when one is named).
    TViniculture* Open(const char* scene = "italy", const std::string& wineries = "")
    {
        if (!mHost) {
            // A player past the career's tutorial, whose notices would come
            // over the game.
            MakeProfile("Ann", [](std::string& save) {
                ReplaceOnce(save, "<completed>0</completed>", "<completed>1</completed>");
            });
            StartCareer();
            StartMessageLoop();
            mHost = new TestWindow("host", TRect(0, 0, 1024, 768));
            TWindowManager::GetInstance()->GetTopModal()->AddChild(mHost, true);
        }
        auto* game = new TViniculture();
        EXPECT_TRUE(mHost->AddChild(game, true));
        game->SetScene(scene);
        if (!wineries.empty())
            game->SetWineriesFile(wineries.c_str());
        game->Setup(TWineLot(), false);
        WindowLog().clear();
        return game;
    }

    // The platform tasks' turn (the animations and effects), as its loop gives them.
    static void RunFrameTasks() { TPlatform::GetInstance()->GetTaskList()->Run(0); }
    static void Step(TViniculture* game, int steps = 1)
    {
        for (int i = 0; i < steps; ++i) {
            Advance(TViniculture::kTickMs);
            RunFrameTasks();
            game->Tick();
        }
    }
    // Steps until the condition holds; false when it did not within the steps.
    template <class Condition>
    static bool StepUntil(TViniculture* game, Condition condition, int steps)
    {
        for (int i = 0; i < steps; ++i) {
            if (condition())
                return true;
            Step(game);
        }
        return condition();
    }
    // A tool picked from the rack, as its button's press reaches the game.
    static void Pick(TViniculture* game, const char* button)
    {
        TMessage press(kButtonPress, TString(button));
        game->OnMessage(&press);
    }
    static void ClickRow(TViniculture* game, int row)
    {
        game->OnMouseDown(game->RowClickPoint(row));
    }
    // The needs a row shows, in order: "w", "s", "f", "h", "t", upper case
    // when queued.
    static std::string Needs(const TSeedbed& row)
    {
        std::string needs;
        for (int kind : row.GetNeedList()) {
            const char letter = " wsfht"[kind];
            needs += row.GetNeedState(kind) == kNeedQueued ? char(letter - 32) : letter;
        }
        return needs;
    }
    static void Destroy(TViniculture* game)
    {
        game->GetParent()->RemoveChild(game);
        delete game;
    }
};

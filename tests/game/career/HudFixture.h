// The career HUD over a career in the running engine at the game's screen
// size, on the content the build made: every asset folder of the build is
// linked into the test's asset folder (the career fixture's data and
// backgrounds among them), the main script waits for messages as the title
// screen's does, and the HUD is shown by the career.
#pragma once

#include "CareerFixture.h"

#include "career/TCarreerGUI.h"
#include "core/windows/TText.h"
#include "game/GameScreenshot.h"
#include "minigames/TClockDial.h"

#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <string>
#include <vector>

class HudTest : public CareerTest {
protected:
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

    HudTest()
    {
        // The window tests' own pictures stay; the build's join them.
        LinkMissing(VL_ASSET_DIR, mTemp / "wd/assets");
    }

    // Each entry of the source that the target lacks, linked; a folder that
    // both have is merged the same way.
    static void LinkMissing(const std::filesystem::path& source, const std::filesystem::path& target)
    {
        for (const auto& entry : std::filesystem::directory_iterator(source)) {
            const std::filesystem::path there = target / entry.path().filename();
            if (!std::filesystem::exists(there))
                std::filesystem::create_symlink(entry.path(), there);
            else if (std::filesystem::is_directory(entry.path()) && !std::filesystem::is_symlink(there))
                LinkMissing(entry.path(), there);
        }
    }

    // The asset at the path ("scripts/skipday.lua") holds the text instead
    // of the build's; the rest of its folder stays the build's.
    void ReplaceAsset(const std::string& path, const std::string& text)
    {
        const std::filesystem::path file(path);
        const std::filesystem::path folder = mTemp / "wd/assets" / file.parent_path();
        if (std::filesystem::is_symlink(folder)) {
            std::filesystem::remove(folder);
            std::filesystem::create_directory(folder);
            for (const auto& entry :
                 std::filesystem::directory_iterator(std::filesystem::path(VL_ASSET_DIR) / file.parent_path()))
                std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
        }
        std::filesystem::remove(folder / file.filename());
        mTemp.Write("wd/assets/" + path, text);
    }

    // A career at the game's screen size with its HUD shown.
    static TCarreerGUI* StartHud()
    {
        TPlatform::GetInstance()->SetDisplay(kScreenWidth, kScreenHeight, false);
        TWindowManager::GetInstance()->GetScreen()->Resize(kScreenWidth, kScreenHeight);
        StartMessageLoop();
        TCarreer* career = StartCareer();
        if (!career)
            return nullptr;
        // The HUD's own timers run on Tick; the career's steps (its state
        // machine, the quests and the tutorial) stay out of these tests.
        career->ReleaseTimer();
        career->ShowGUI();
        return career->GetGUI();
    }
    // The career, its tutorial done, steps to Italy's scene; the pop-ups it
    // opens on the way are closed. The HUD, or null.
    static TCarreerGUI* ToItalysScene()
    {
        TCarreer* career = TCarreer::GetInstance();
        GetPlayerState()->SetTutorialCompleted();
        for (int step = 0; step < 5 && career->GetStateIndex() != TCarreer::kViewingScene; ++step)
            career->Update();
        if (career->GetStateIndex() != TCarreer::kViewingScene)
            return nullptr;
        TWindowManager* manager = TWindowManager::GetInstance();
        while (manager->GetTopModal() != career->GetModal())
            manager->DoPopModal(manager->GetTopModal()->GetIdString());
        return career->GetGUI();
    }
    // A new career in Italy whose tutorial is at the chapter: it begins on
    // the scene, then the player goes in to the screen of the state. The
    // career's current screen, or null when the chapter did not start.
    static TWindow* ToScreenInChapter(const char* chapter, int state)
    {
        MakeProfile("Ann", [&](std::string& save) { ReplaceOnce(save, "chapter1", chapter); });
        if (!StartHud())
            return nullptr;
        TCarreer* career = TCarreer::GetInstance();
        career->SetScene("italy");
        career->SetStateIndex(TCarreer::kViewScene);
        for (int step = 0; step < 4; ++step)
            career->Update();
        if (career->GetCurrentTaskName() != TString(chapter))
            return nullptr;
        career->SetStateIndex(state);
        career->Update();
        career->Update();
        return career->GetCurrentScreen();
    }
    // The pixels of a frame drawn now, row after row.
    static std::vector<uint32_t> FramePixels()
    {
        int width = 0, height = 0;
        return DrawGameFrame(&width, &height);
    }
    static TWindow* Top(const char* name) { return TWindowManager::GetInstance()->GetTopModal()->FindChild(name, -1); }
    static std::string TextOf(TWindow* root, const char* name)
    {
        TText* text = WindowCast<TText>(root->FindChild(name, -1));
        return text ? text->GetText().CStr() : "<none>";
    }
    // The screen rectangle of a window.
    static TRect ScreenRect(TWindow* window) { return window->GetScreenRect(); }

    static void KeepScreenshot(const char* name) { KeepGameScreenshot(name, kScreenWidth); }
    // One 32 ms step of the window timers.
    static void Tick(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) {
            Advance(32);
            Idle();
        }
    }
};

// The dial's pointer turned by the turns (whole turns included) and the
// index of its quarter that shows the partial wedge.
inline void ExpectDial(const TClockDial& dial, float turns, int fullCount)
{
    const TMat3& turn = dial.GetPointerRotation();
    EXPECT_NEAR(turn.m[0][0], std::cos(turns * 6.2832f), 1e-4f) << turns;
    EXPECT_NEAR(turn.m[0][1], std::sin(turns * 6.2832f), 1e-4f) << turns;
    EXPECT_EQ(dial.GetFullCount(), fullCount) << turns;
}

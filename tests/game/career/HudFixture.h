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

#include <filesystem>
#include <string>
#include <vector>

class HudTest : public CareerTest {
protected:
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

    HudTest()
    {
        const std::filesystem::path assets = mTemp / "wd/assets";
        for (const auto& entry : std::filesystem::directory_iterator(VL_ASSET_DIR))
            if (!std::filesystem::exists(assets / entry.path().filename()))
                std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename());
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
        career->ShowGUI();
        return career->GetGUI();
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

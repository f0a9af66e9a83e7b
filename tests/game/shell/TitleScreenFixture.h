// The game's program in the test process on the content the build made:
// events handed to the game's own loop until a condition holds, windows
// found by name on the screen or the top layer, the first start's name
// question answered, and the music that plays.
#pragma once

#include "platform/app/EngineFixture.h"

#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TText.h"
#include "core/windows/TTextEdit.h"
#include "core/windows/TWindowManager.h"
#include "platform/app/TPlatform.h"
#include "platform/display/DisplayHardware.h"
#include "platform/display/DisplayPresenter.h"
#include "platform/display/FramePng.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundInstance.h"
#include "platform/sound/TSoundManager.h"
#include "platform/sound/TSoundStream.h"
#include "shell/GameMain.h"
#include "shell/widgets/TMovingImgWnd.h"
#include "shell/TCustomOptions.h"
#include "shell/TMainMenu.h"
#include "shell/TProfileManagerWnd.h"
#include "shell/logo/TCustomLogo.h"
#include "shell/ranking/TRankingWnd.h"
#include "shell/widgets/TShadowedButton.h"
#include "shell/widgets/TFaderWindow.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"
#include "core/prefs/TPrefs.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <filesystem>
#include <functional>
#include <string>

class TitleScreenTest : public EngineTest {
protected:
    TitleScreenTest()
    {
        std::filesystem::remove_all(mTemp / "wd/assets");
        std::filesystem::create_directory_symlink(VL_ASSET_DIR, mTemp / "wd/assets");
    }

    // Hands events to the game's loop for a while; false once quit came.
    static bool Pump(TPlatform* platform, int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        TWindowManager* manager = TWindowManager::GetInstance();
        TPlatformEvent event;
        event.x = event.y = 0;
        while (std::chrono::steady_clock::now() < end) {
            platform->GetNextEvent(&event);
            if (!HandleGameEvent(platform, event, [manager](const TPlatformEvent& e) { manager->HandleEvent(e); }))
                return false;
        }
        return true;
    }

    // Hands events to the loop until the condition holds (a loaded machine
    // may take its time); false when it never did.
    static bool PumpUntil(TPlatform* platform, const std::function<bool()>& condition, int milliseconds = 10000)
    {
        for (int waited = 0; waited < milliseconds; waited += 50) {
            if (condition())
                return true;
            if (!Pump(platform, 50))
                return condition();
        }
        return condition();
    }

    template <class T>
    static T* Find(const char* name)
    {
        return WindowCast<T>(TWindowManager::GetInstance()->GetScreen()->FindChild(name, -1));
    }
    // The window of that name on the top layer (an open dialog).
    template <class T>
    static T* FindOnTop(const char* name)
    {
        return WindowCast<T>(TWindowManager::GetInstance()->GetTopModal()->FindChild(name, -1));
    }
    // Types the name into the first start's dialog and presses OK; what
    // the next dialog says under its field ("" when none opened).
    static std::string AnswerName(TPlatform* platform, const char* name)
    {
        TTextEdit* field = FindOnTop<TTextEdit>("playername");
        TButton* ok = FindOnTop<TButton>("ok");
        if (!field || !ok)
            return "(no dialog)";
        TModalWindow* asking = TWindowManager::GetInstance()->GetTopModal();
        field->SetText(name);
        ok->Press();
        // The dialog closes; a refusal opens it again.
        PumpUntil(platform, [asking] { return TWindowManager::GetInstance()->GetTopModal() != asking; });
        PumpUntil(platform, [] { return FindOnTop<TTextEdit>("playername") != nullptr; }, 300);
        TText* problem = FindOnTop<TText>("problem");
        return problem && FindOnTop<TTextEdit>("playername") ? problem->GetLayout()->GetText().CStr() : "";
    }

    // A new player named "Vintner" presses the title screen's Career
    // button; call it inside ASSERT_NO_FATAL_FAILURE.
    void StartNewCareer(TPlatform* platform)
    {
        StartGameShell(platform);
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TTextEdit>("playername") != nullptr; }));
        ASSERT_EQ(AnswerName(platform, "Vintner"), "");
        TButton* career = Find<TButton>("menuCareer");
        ASSERT_NE(career, nullptr);
        career->Press();
    }

    // No label missing from the string table and no error on the way; a
    // career may still miss pictures of screens that are not built yet.
    void ExpectNoErrorOrMissingLabel() const
    {
        const std::string log = LogText();
        for (const char* trouble : {"#####", "rror"})
            EXPECT_EQ(log.find(trouble), std::string::npos) << trouble << "\n" << log;
    }

    // Nothing missing, failed or unlabelled on the way.
    void ExpectCleanLog() const
    {
        const std::string log = LogText();
        for (const char* trouble : {"#####", "rror", "Failed", "not found"})
            EXPECT_EQ(log.find(trouble), std::string::npos) << trouble << "\n" << log;
    }

    // Presses the menu's button and waits for the window it opens.
    template <class T>
    static T* Open(TPlatform* platform, const char* button, const char* window)
    {
        TButton* press = Find<TButton>(button);
        if (!press)
            return nullptr;
        press->Press();
        PumpUntil(platform, [window] { return FindOnTop<T>(window) != nullptr; });
        return FindOnTop<T>(window);
    }

    // The next frame the display presents, written where people look.
    static void KeepScreenshot(TPlatform* platform, const char* name)
    {
        bool kept = false;
        DisplayHardware::Current()->SetFrameListener([&](const PresentedFrame& frame) {
            if (kept)
                return;
            WriteFramePng((std::string(VL_SCREENSHOT_DIR) + "/" + name).c_str(), frame.pixels, frame.width,
                          frame.height, frame.pitchPixels);
            kept = true;
        });
        TWindowManager::GetInstance()->Invalidate();
        PumpUntil(platform, [&] { return kept; });
        DisplayHardware::Current()->SetFrameListener(nullptr);
        EXPECT_TRUE(kept) << name;
    }
    // The screen rectangles of the floating pictures' windows.
    static std::vector<TRect> FloatingRects()
    {
        std::vector<TRect> rects;
        for (const char* name : {"balloon_far", "balloon", "butterfly", "bee"})
            if (TMovingImgWnd* image = Find<TMovingImgWnd>(name))
                rects.push_back(image->GetScreenRect());
        return rects;
    }
    static bool InAny(const std::vector<TRect>& rects, int x, int y)
    {
        for (const TRect& rect : rects)
            if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom)
                return true;
        return false;
    }
    static bool OnTop()
    {
        TWindowManager* manager = TWindowManager::GetInstance();
        return manager->GetTopModal() == manager->GetScreen();
    }

    // The looping voices that play, as "name group" texts.
    static std::vector<std::string> PlayingMusic(TPlatform* platform)
    {
        std::vector<std::string> playing;
        TSoundManager* sound = platform->GetSoundManager();
        TSoundLock lock;
        for (const auto& stream : sound->GetState()->streams) {
            std::shared_ptr<TSoundInstance> voice = stream->GetInstance();
            std::shared_ptr<TSound> played = voice ? voice->GetSound() : nullptr;
            if (played && voice->IsPlaying())
                playing.push_back(std::string(played->GetName().CStr()) + " " + std::to_string(stream->GetGroup()));
        }
        return playing;
    }
};

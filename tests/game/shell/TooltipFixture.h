// Tooltips in the running window system over the game's built content (the
// string table, the scripts, the pictures and sounds they use), with hover
// regions and buttons placed on a full-screen window of the top layer.
#pragma once

#include "core/windows/ScriptedWindowFixture.h"

#include "platform/app/TPlatform.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundInstance.h"
#include "platform/sound/TSoundManager.h"
#include "platform/sound/TSoundStream.h"

#include <filesystem>
#include <string>
#include <utility>

class TooltipTest : public ScriptedWindowTest {
protected:
    TooltipTest()
    {
        for (const char* entry : {"strings.xml", "scripts", "fonts", "audio", "gui"})
            std::filesystem::create_symlink(std::filesystem::path(VL_ASSET_DIR) / entry,
                                            std::filesystem::path(mTemp / "wd/assets") / entry);
    }

    // A window of the top layer spanning the game's screen, to hold the
    // windows under test at known screen positions.
    static TestWindow* Stage(const char* name = "stage")
    {
        auto* stage = new TestWindow(name, TRect(0, 0, 1024, 768));
        TWindowManager::GetInstance()->GetTopModal()->AddChild(stage, true);
        return stage;
    }

    // A window's top-left corner in its parent.
    static std::pair<int, int> Corner(const TWindow* window)
    {
        return {window->GetRect().left, window->GetRect().top};
    }

    // The voices of the named sound that play now.
    static int PlayingVoices(const char* sound)
    {
        int count = 0;
        TSoundManager* manager = TPlatform::GetInstance()->GetSoundManager();
        TSoundLock lock;
        for (const auto& stream : manager->GetState()->streams) {
            std::shared_ptr<TSoundInstance> voice = stream->GetInstance();
            std::shared_ptr<TSound> played = voice ? voice->GetSound() : nullptr;
            if (played && played->GetName() == sound && voice->IsPlaying())
                ++count;
        }
        return count;
    }
};

// A career in the running engine over the game's real data files: the
// settings with their preferences in the test's folders, the game's window
// types, the player state as the title screen makes it, a profile "Ann"
// whose saved game the test writes, and a recorder of the game-state
// changes the controller reports. The body ends as the game's main function
// ends, with the player state, settings and profile store deleted while the
// window tree (and any career in it) is still there.
#pragma once

#include "RecordingStateHandler.h"
#include "core/windows/ScriptedWindowFixture.h"

#include "career/TCarreer.h"
#include "core/prefs/TPrefs.h"
#include "platform/host/TGameState.h"
#include "platform/host/TGameStateHandler.h"
#include "shell/GameMain.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The first `from` in the text becomes `to`; it must be there.
inline void ReplaceOnce(std::string& text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

class CareerTest : public ScriptedWindowTest {
protected:
    CareerTest()
    {
        for (const char* folder : {"data", "backgrounds"})
            std::filesystem::create_directory_symlink(std::filesystem::path(VL_ASSET_DIR) / folder,
                                                      std::filesystem::path(mTemp / "wd/assets") / folder);
    }

    void RunCareer(const std::function<void()>& body)
    {
        RunWindows([&](TWindowManager*) {
            TGameState::RegisterHandler(new RecordingHandler(mChanges));
            CreateSettings();
            CheckSaveVersion();
            RegisterGameWindowTypes();
            CreatePlayerState();
            body();
            EndGameShell();
        });
    }

    // A new profile made active, its saved game the start document with
    // `edit` applied to the text.
    static void MakeProfile(const char* name, const std::function<void(std::string&)>& edit = nullptr)
    {
        GetProfileManager()->CreateProfile(name);
        GetProfileManager()->SetActiveProfile(name);
        if (!edit)
            return;
        std::ifstream file(std::filesystem::path(VL_ASSET_DIR) / "data/default_profile.xml");
        std::stringstream text;
        text << file.rdbuf();
        std::string save = text.str();
        edit(save);
        const int slot = GetProfileManager()->FindProfile(name);
        GetSettings()->GetPrefs().SetString("SAVE", save.c_str(), slot, true);
        // The store reads the saved game again.
        DestroyProfileManager();
    }

    // A "Carreer" window made by script in the top layer, with extra keys.
    static TCarreer* StartCareer(const std::string& keys = "")
    {
        Build("MakeDialog{ Carreer{ " + keys + " } }");
        return TCarreer::GetInstance();
    }
    // The controller leaves the tree as windows do, and goes.
    static void EndCareer(TCarreer* career)
    {
        TWindowManager::GetInstance()->DeleteLater(career);
        TWindowManager::GetInstance()->FlushDeletes();
    }

    // The changes whose key is one of the session's.
    TStateChanges SessionChanges() const
    {
        TStateChanges session;
        for (const auto& change : mChanges)
            if (change.first == "begin-status" || change.first == "add-state" || change.first == "end-status")
                session.push_back(change);
        return session;
    }

    TStateChanges mChanges;
};

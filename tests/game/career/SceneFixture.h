// A career over more of the game's built content: the scenes' pictures and
// scripts, the string table, the fonts, the interface's pictures and the
// dialogs' buttons, and (for tests that listen) the sounds.
#pragma once

#include "CareerFixture.h"

#include "career/TSceneWindow.h"
#include "core/windows/TButton.h"
#include "state/settings/TSettings.h"

class SceneTest : public CareerTest {
protected:
    explicit SceneTest(bool withSounds = false)
    {
        namespace fs = std::filesystem;
        const fs::path built(VL_ASSET_DIR);
        const fs::path assets(mTemp / "wd/assets");
        std::vector<const char*> entries = {"scenes", "scripts", "strings.xml", "fonts", "gui"};
        if (withSounds)
            entries.push_back("audio");
        for (const char* entry : entries)
            fs::create_symlink(built / entry, assets / entry);
        // The window tests' own button pictures are there already.
        for (const fs::directory_entry& button : fs::directory_iterator(built / "buttons"))
            fs::create_symlink(button.path(), assets / "buttons" / button.path().filename());
    }

    // A career in Italy at the scene's state, its saved game edited first.
    static TCarreer* StartInItaly(const std::function<void(std::string&)>& edit = nullptr)
    {
        MakeProfile("Ann", edit);
        return StartCareer();
    }

    // The dialog on top, by the script that made it ("" when none).
    static std::string TopDialog()
    {
        if (TWindowManager::GetInstance()->ModalCount() < 2)
            return "";
        return Eval("gDialogTable and gDialogTable[1] or ''");
    }
    // Presses the top dialog's button of that name and lets it close.
    void Answer(const char* button)
    {
        auto* pressed = WindowCast<TButton>(TWindowManager::GetInstance()->GetTopModal()->FindChild(button, -1));
        ASSERT_NE(pressed, nullptr) << button << Tree(TWindowManager::GetInstance()->GetTopModal()) << LogText();
        pressed->Press();
        Idle();
        Idle();
    }
    // Steps until the scene is up (a new game's first step gives Italy its
    // request, the next builds the scene).
    static void ToScene(TCarreer* career)
    {
        for (int step = 0; step < 3 && career->GetStateIndex() != TCarreer::kViewingScene; ++step)
            career->Update();
        ASSERT_EQ(career->GetStateIndex(), TCarreer::kViewingScene);
    }
    static std::string Tree(TWindow* window)
    {
        std::string text = std::string(" ") + window->GetClassName() + ":" + window->GetName().CStr() + "{";
        for (TWindow* child : window->GetChildren())
            text += Tree(child);
        return text + "}";
    }
    static void SetGameMode(int mode) { GetSettings()->SetCurrentGameMode(mode); }
};

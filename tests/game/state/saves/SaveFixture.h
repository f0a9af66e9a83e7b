// A game over the real data files, as the program runs it: the settings
// with their preferences in the test's "user:prefs.dat", the version check,
// the profile store, the calendar, the player state and the career's
// stand-ins. Restart() ends the run and starts a new one on the same files.
#pragma once

#include "game/state/CareerDoubles.h"
#include "game/state/RealDataFixture.h"

#include "core/prefs/TPrefs.h"
#include "core/xml/TXmlNode.h"
#include "platform/app/Settings.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Failures show engine strings as their text.
inline void PrintTo(const TString& text, std::ostream* out)
{
    *out << '"' << text.CStr() << '"';
}

class SaveTest : public RealDataTest {
protected:
    SaveTest()
    {
        DestroyProfileManager();
        SetSetting("encryptionkey", "kvrnoqtaMELD");
        SetSetting("installkey", "/opt/Winery");
    }
    ~SaveTest() override { Stop(); }

    // The program's start-up, up to the main menu's player state.
    void Start()
    {
        CreateSettings();
        CheckSaveVersion();
        CreateGameCalendar();
        CreatePlayerState();
        mWorld = std::make_unique<CareerWorld>();
        mWorld->Link(Player());
    }
    void Stop()
    {
        DestroyPlayerState();
        mWorld.reset();
        DestroyGameCalendar();
        DestroySettings();
        DestroyProfileManager();
    }
    void Restart()
    {
        Stop();
        Start();
    }

    static TPrefs& Prefs() { return GetSettings()->GetPrefs(); }
    static TProfileManager& Profiles() { return *GetProfileManager(); }
    static TPlayerState& Player() { return *GetPlayerState(); }
    static TGameCalendar& Calendar() { return *GetGameCalendar(); }
    CareerDouble& Career() { return mWorld->career; }

    static int Global(const char* key, int otherwise = -99) { return Prefs().GetInt(key, otherwise, -1); }
    static std::string Text(const char* key, int user) { return Prefs().GetString(key, "<none>", user).CStr(); }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int user = 0; user < Prefs().GetUserCount(); ++user)
            names.push_back(Text("name", user));
        return names;
    }
    // Profiles made as the profile window makes them.
    static void MakeProfiles(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            Profiles().CreateProfile(name);
    }

    // A profile's stored game, parsed; its "profile" element and branches.
    struct StoredGame {
        std::unique_ptr<TXmlNode> document = std::make_unique<TXmlNode>();
        TXmlNode* Profile() const { return document->FindChild("profile"); }
        TXmlNode* Branch(const char* name) const { return Profile() ? Profile()->FindChild(name) : nullptr; }
        TXmlNode* Career() const { return Branch("carreer_mode"); }
        TXmlNode* Free() const { return Branch("free_mode"); }
    };
    static StoredGame Stored(int slot)
    {
        StoredGame game;
        game.document->ParseString(Prefs().GetString("SAVE", "", slot).CStr());
        return game;
    }
    // Replaces a profile's stored text, as another run of the program would:
    // the profile store of this run, which may keep the old document, goes.
    static void Store(int slot, const std::string& text)
    {
        Prefs().SetString("SAVE", text.c_str(), slot, true);
        DestroyProfileManager();
    }

    // A game of the mode loaded from the profile, as the career starts one.
    void Load(const char* name, int mode)
    {
        GetSettings()->SetCurrentGameMode(mode);
        Player().ResetPlayerState();
        Profiles().LoadGame(name);
    }
    void Save(const char* name, int mode)
    {
        GetSettings()->SetCurrentGameMode(mode);
        Profiles().SaveGame(name);
    }

    std::unique_ptr<CareerWorld> mWorld;
};

// The names of an element's children in order, joined by blanks.
inline std::string ChildNames(const TXmlNode* node)
{
    std::string names;
    for (size_t i = 0; node && i < node->ChildCount(); ++i)
        names += (names.empty() ? "" : " ") + std::string(node->ChildAt(i)->GetName().CStr());
    return names;
}

inline std::string TextOf(const TXmlNode* node, const char* child)
{
    const TXmlNode* found = node ? node->FindChild(child) : nullptr;
    return found ? found->GetText().CStr() : "<none>";
}

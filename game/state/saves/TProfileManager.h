// TProfileManager: the players' profiles and their saved games. A profile is
// a user slot of the settings' preferences store (profile index = user
// index; deleting one moves the later ones down) named by its key "name";
// its saved game is the XML text of a "profile" element under its key
// "SAVE", holding the logo, which both modes share, and one branch per game
// mode ("carreer_mode", "free_mode"). The store keeps no names or indices of
// its own: it asks the preferences each time. It keeps the parsed document
// of the active profile (the global "active_profile"), on which the section
// writers and readers work; SaveLogo and SaveGame store it back.
//
// Names are found exactly first, then ignoring case, so that every
// operation reaches the same profile for the same name; the renames refuse
// a name another profile has in any case.
#pragma once

#include "core/base/TString.h"
#include "state/LogoInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

struct lua_State;
class TPrefs;
class TXmlNode;

// What the profile and ranking windows show of a saved game's branch.
struct ProfileSummary {
    uint8_t mLegendaryComplete = 0;
    int32_t mLegendaryPieces = 0;
    int32_t mBlends = 0;
    int32_t mWineries = 0;
    int32_t mSpecialBlends = 0;
    int32_t mWeeks = 0;
    int32_t mDays = 0;
    int32_t mTotalIncome = 0;
    int32_t mMoney = 0;
    // Every field but the logo-created flag.
    LogoInfo mLogo;
};

// The saved games' version; a store of any other is emptied at start-up.
constexpr int kSaveVersion = 16;
// Where a saved game that did not read back cleanly is kept (with "_2",
// "_3"... after it when that is taken) before it is first written over.
constexpr const char kDamagedSaveKey[] = "damaged_save";

class TProfileManager {
public:
    // Writes "version" 16 into the settings' store.
    TProfileManager();
    ~TProfileManager();
    TProfileManager(const TProfileManager&) = delete;
    TProfileManager& operator=(const TProfileManager&) = delete;

    // Profiles.
    // A new profile from the start document "data/default_profile.xml",
    // made active; nothing when another profile has the name in any case.
    void CreateProfile(TString name);
    // Deletes the profile and makes the one before it active (the last one
    // when it was the first or none matched).
    void DeleteProfile(TString name);
    // Nothing when no profile has the old name or another profile has the
    // new one in any case; false then.
    bool RenameProfile(const TString& oldName, const TString& newName);
    // Resets the player state to the profile, with its logo.
    void SetActiveProfile(TString name);
    // Some profile has exactly this name.
    bool IsProfileName(const TString& name) const;
    int GetNumProfiles() const;
    // The name of the profile in "active_profile"; "" when that names none.
    TString GetActiveProfileName() const;
    // "active_profile" names a profile that has a name: a game can be
    // started and saved for it.
    bool HasActiveProfile() const { return !GetActiveProfileName().IsEmpty(); }
    // The name of "last_user"; "" when that is -1 or names no profile.
    TString GetLastUserName() const;
    void GetProfileNames(std::vector<TString>& names) const;
    // The index of the profile of that name: the first named exactly so,
    // else the first named so ignoring case; -1 when none is.
    int FindProfile(const TString& name) const;
    // Empties the player state's logo design; the created flag stays.
    void ClearPlayerLogo();

    // Flags of the active profile.
    void SetHasPlayed();
    bool HasPlayed();
    void SetPlayedMinigame(int number);
    bool AlreadyPlayedMinigame(int number);

    // The active profile's parsed saved game (its root child is "profile"),
    // kept until the active profile changes; null when it has none.
    const TXmlNode* GetSaveDocument();

    // Whole games.
    // True when the game is on disk; a failure is logged, and the player
    // is told of it by the settings (once a session).
    bool SaveGame(const TString& name);
    void LoadGame(const TString& name);
    void SaveBeforeQuit();
    void SaveLogo(const TString& name);
    void LoadLogo(const TString& name);
    void ReadCareerSummary(const TString& name, ProfileSummary& summary);
    void ReadFreeModeSummary(const TString& name, ProfileSummary& summary);
    // The same summary of the career or the free game read from the stored
    // game alone: the active profile, the kept document and the
    // preferences file stay as they are (the ranking reads every profile).
    void PeekSummary(const TString& name, bool career, ProfileSummary& summary) const;
    // The tutorial's place in the career branch, in the kept document only.
    void SaveTutorialChapter();
    TString LoadTutorialChapter();

    // Sections of the current game mode's branch.
    void WriteMoney();
    void ReadMoney();
    void WriteCalendar();
    void ReadCalendar();
    void WriteCurrentScene();
    void ReadCurrentScene();
    void WriteCurrentScreen();
    void ReadCurrentScreen();
    void WriteWineries();
    void ReadWineries();
    void WriteBlends();
    void ReadBlends();
    void WriteCountries();
    void ReadCountries();
    void WriteInventory();
    void ReadInventory();
    void WriteWines();
    void ReadWines();
    void WriteQualityRecords();
    void ReadQualityRecords();
    void WriteSupplyPrices();
    void ReadSupplyPrices();
    void WritePriceRecords();
    void ReadPriceRecords();
    void WriteLocationKeys();
    void ReadLocationKeys();
    void WriteQuestKeys();
    void ReadQuestKeys();
    void WriteMinigames();
    void ReadMinigames();
    void WriteProductionSettings();
    void ReadProductionSettings();
    void WriteGameOverFlag();
    void ReadGameOverFlag();
    // Always in the career branch.
    void WriteTutorialCompleted();
    bool ReadTutorialCompleted();

private:
    // The settings' store; null without settings.
    static TPrefs* Prefs();
    int ActiveProfile() const;
    void SetActiveIndex(int index);
    int SelectForGame(const TString& name);
    void DropDocument();
    // Drops the kept document unless it is what the active profile's
    // stored bytes read as: a load or a save starts from the stored game,
    // which is read once, not at each step.
    void RereadDocument();
    TXmlNode* KeptDocument();
    // The kept document's logo into the player state.
    void ReadPlayerLogo();
    // The kept document's "profile" element, or null.
    TXmlNode* ProfileElement();
    // The same, made from the start document when the saved game has none.
    TXmlNode* WritableProfile();
    // The current mode's branch for reading (null when missing) and writing.
    TXmlNode* ReadBranch();
    TXmlNode* WriteBranch();
    // The career branch, whatever the mode.
    TXmlNode* CareerBranch(bool create);
    // Stores the document as the active profile's "SAVE", after keeping a
    // text that did not read back cleanly under a spare key, and writes the
    // preferences once; true when they were written with the document.
    bool StoreDocument();
    bool KeepDamagedSave();
    void ReadSummary(const TString& name, const char* branch, bool career, ProfileSummary& summary);
    static void FillSummary(const TXmlNode* profile, const char* branch, bool career, ProfileSummary& summary);
    // The slot's stored saved game parsed as it is; null when it has none.
    static std::unique_ptr<TXmlNode> ReadStoredDocument(int slot);

    // The active profile's index as last read, with the store and its
    // change count it was read from: a save asks for it at every step.
    mutable int mActiveIndex = 0;
    mutable const TPrefs* mActiveFrom = nullptr;
    mutable uint64_t mActiveChanges = 0;

    std::unique_ptr<TXmlNode> mDocument;
    // The slot the document was read from.
    int mDocumentSlot = -1;
    // The stored bytes the document was read from or last stored as, and
    // whether it was changed since.
    std::vector<uint8_t> mDocumentBytes;
    bool mDocumentChanged = false;
    // The stored bytes when they did not read back cleanly; kept aside
    // before the first store.
    std::vector<uint8_t> mDamagedBytes;
};

// The instance, created on first use.
TProfileManager* GetProfileManager();
void DestroyProfileManager();

// Run once at start-up on the settings' store, before the profile store
// exists: a store of another version loses its profiles, and the file is
// copied aside first ("prefs.dat.version-<n>", "-none" when absent).
void CheckSaveVersion();

// The script functions the main menu binds ("CreateProfile",
// "SetActiveProfile", "HasPlayed", "SetHasPlayed") and those the career
// binds ("AlreadyPlayedMinigame", "SaveBeforeQuit", "SaveTutorialChapter",
// "LoadTutorialChapter"), all on the instance; unbinding sets them to nil.
void BindMainMenuProfileFunctions(lua_State* L);
void UnbindMainMenuProfileFunctions(lua_State* L);
void BindCareerProfileFunctions(lua_State* L);
void UnbindCareerProfileFunctions(lua_State* L);

// Takes the input as a profile's stored game ("SAVE") over the real data
// files and catalogues: loads it in both game modes, reads both summaries
// and saves it again. What is stored must read back as it was written, and
// loading and saving that again must store the same text.
#include "core/files/AssetIndex.h"
#include "core/prefs/TPrefs.h"
#include "core/xml/TXmlNode.h"
#include "platform/app/Settings.h"
#include "state/BlendCatalog.h"
#include "state/CareerViews.h"
#include "state/DataFile.h"
#include "state/GrapeCatalog.h"
#include "state/SupplierCatalog.h"
#include "state/TGameCalendar.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// What a saved game keeps of the career.
class FuzzCareer : public TCareerController {
public:
    void SetRefreshFlag() override {}
    TCareerHudView* GetHud() override { return nullptr; }
    TString GetScene() override { return mScene; }
    void QueuePopUp(const TString&) override {}
    void SetScene(const TString& scene) override { mScene = scene; }
    int GetStateIndex() override { return mState; }
    void SetStateIndex(int index) override { mState = index; }
    bool IsMinigameAvailable(int number) override { return number < 1 || number > 3 || mMinigames[number - 1]; }
    void SetMinigameAvailable(int number, bool available) override
    {
        if (number >= 1 && number <= 3)
            mMinigames[number - 1] = available;
    }
    bool IsGameOver() override { return mOver; }
    void SetGameOverFlag(bool over) override { mOver = over; }
    TString GetCurrentTaskName() override { return "chapter2"; }

private:
    TString mScene = "italy";
    int mState = 0;
    bool mMinigames[3] = {true, true, true};
    bool mOver = false;
};

std::filesystem::path gFolder;
FuzzCareer gCareer;

bool SetUp()
{
    // Saving syncs every file; a memory-backed folder keeps that cheap.
    std::filesystem::path base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path();
    gFolder = base / ("vlfuzz-save-" + std::to_string(getpid()));
    std::filesystem::create_directories(gFolder);
    std::atexit([] { std::filesystem::remove_all(gFolder); });
    SetDataFolders(gFolder.c_str(), "", "");
    SetSetting("encryptionkey", "kvrnoqtaMELD");
    SetSetting("installkey", "/opt/Winery");
    // The working folder stays: libFuzzer names its corpus relative to it.
    ScanAssetFolder(VL_ASSET_DIR, ".");
    LoadGrapeKinds();
    LoadGarbageKinds();
    LoadBlends();
    LoadSupplierCatalog();
    // The static data files a load reads are kept from here on, so that no
    // input is the one that first holds them.
    TKeptDataFile("data/worldmap.xml", "data");
    TKeptDataFile("data/wineries.xml", "data");
    CreateSettings();
    // The store stays in memory: what is checked is the stored text, and
    // writing the whole file at each of the game's dozens of stores per
    // input is what made this target slow.
    GetSettings()->GetPrefs().DisableSaving();
    CheckSaveVersion();
    CreateGameCalendar();
    CreatePlayerState();
    SetCareerController(&gCareer);
    return true;
}

// The stored value's text up to its first zero byte (as GetString reads
// it), copied once.
std::string StoredText()
{
    static const TString key("SAVE");
    const std::vector<uint8_t>* bytes = GetSettings()->GetPrefs().PeekData(key, 0);
    if (!bytes || bytes->empty())
        return std::string();
    const auto* text = reinterpret_cast<const char*>(bytes->data());
    return std::string(text, strnlen(text, bytes->size()));
}

std::string LoadAndSave(int mode)
{
    GetSettings()->SetCurrentGameMode(mode);
    GetPlayerState()->ResetPlayerState();
    GetProfileManager()->LoadGame("Anna");
    GetProfileManager()->SaveGame("Anna");
    return StoredText();
}

// The stored text is exactly what the writer makes of a "profile" element.
bool ReadsBack(const std::string& text)
{
    TXmlNode document;
    document.ParseString(text.c_str());
    TXmlNode* profile = document.FindChild("profile");
    return profile && document.ChildCount() == 1 && text == profile->ToString().CStr();
}

}  // namespace

// Each input makes a thousand or two allocations; recording the stack of
// each took the most time of all. A report still shows where a fault
// happened. An input hands out at most about 0.65 MB (a large saved game,
// damaged: 2,800 allocations), so 8 MB of freed memory held back still
// finds any use after free within an input and the dozen before it. A
// larger quarantine cycles every allocation through memory as large as the
// processor's last cache: each one waited for memory (a third of the time
// when fuzzing at 32 MB), and the default 256 MB made every input fault in
// fresh pages.
extern "C" const char* __asan_default_options()
{
    return "malloc_context_size=0:quarantine_size_mb=8";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = SetUp();
    (void)ready;
    TPrefs& prefs = GetSettings()->GetPrefs();
    prefs.SetString("name", "Anna", 0, false);
    prefs.SetData("SAVE", data, int(size), 0, false);

    TProfileManager& profiles = *GetProfileManager();
    ProfileSummary summary;
    profiles.ReadCareerSummary("Anna", summary);
    profiles.ReadFreeModeSummary("Anna", summary);
    for (int mode : {kCareerMode, kFreeMode}) {
        const std::string first = LoadAndSave(mode);
        if (!ReadsBack(first))
            std::abort();  // what was stored does not read back as written
        if (LoadAndSave(mode) != first)
            std::abort();  // a game loaded from it is saved differently
    }
    profiles.LoadTutorialChapter();
    // Nothing of the input outlives it: the profile goes with its spare
    // keys and kept document, the player state is emptied. Memory held from
    // one input to the next would make libFuzzer run each input again to
    // look for leaks.
    profiles.DeleteProfile("Anna");
    GetPlayerState()->ResetPlayerState();
    GetPlayerState()->GetLogo() = LogoInfo();
    gCareer = FuzzCareer();
    return 0;
}

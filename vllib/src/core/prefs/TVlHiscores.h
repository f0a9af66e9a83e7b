// TVlHiscores: the engine's hiscore store. At construction it takes the
// game's identity from the settings, reads the saved users, score tables and
// medals from the enciphered "user:hiscore.dat", starts the optional local
// score server module, and reads "hiscore.xml" and "hiscoreserver.txt".
// Afterwards the game tells it the current user and game mode.
#pragma once

#include "core/prefs/HiscoreFile.h"
#include "core/base/TString.h"
#include "platform/app/OptionalModule.h"

#include <memory>
#include <utility>
#include <vector>

class TEncryption;
class TSimpleHttp;

// The store's record.
struct TVlHiscoresData {
    TVlHiscoresData();
    ~TVlHiscoresData();
    TVlHiscoresData(const TVlHiscoresData&) = delete;
    TVlHiscoresData& operator=(const TVlHiscoresData&) = delete;

    TString gameHandle;
    TString keyText;
    TString language = "en";
    TString version;
    TString userName;
    TString gameMode;
    std::unique_ptr<TSimpleHttp> web;
    std::vector<std::pair<TString, TString>> entries;
    TString serverAddress;
    TString password;
    THiscoreTable workingTable;
    int workingRow = -1;
    THiscoreTables tables;
    THiscoreMedals medals;
    THiscoreUsers users;
    bool languageFixed = false;
    TString defaultError;
    std::unique_ptr<TEncryption> cipher;
    TOptionalModule serverModule;
    void* server = nullptr;
};

class TVlHiscores {
public:
    // The local server module is looked for in the folder (absolute), by
    // default the program's own.
    explicit TVlHiscores(bool flag, const TString& moduleFolder = TString());
    ~TVlHiscores();
    TVlHiscores(const TVlHiscores&) = delete;
    TVlHiscores& operator=(const TVlHiscores&) = delete;

    // 1: the user name (the password is forgotten); 2: the game mode; 0: the
    // language, unless "hiscore.xml" fixed it; other numbers do nothing.
    void SetInfo(int which, const TString& text);

    const TVlHiscoresData& GetData() const { return *mData; }

    static constexpr const char* kServerModuleFile = "vlservlet_stub.so";
    static constexpr const char* kDefaultServerAddress = "http://localhost/hiscores/";

private:
    void Load();
    void StartLocalServer(const TString& moduleFolder);
    void LoadConfig();
    void ReadServerFile();
    void ClearEntryList();
    void FreeEntryArray();

    std::unique_ptr<TVlHiscoresData> mData;
};

// The settings "<prefix>1", "<prefix>2", ... up to the first empty one.
std::vector<TString> NumberedSettings(const char* prefix);

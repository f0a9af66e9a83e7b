// The hiscore store: construction, its configuration and the local server.
#include "core/prefs/TVlHiscores.h"

#include "core/base/DebugLog.h"
#include "core/base/SystemHelpers.h"
#include "core/prefs/HiscoreServerModule.h"
#include "core/prefs/TEncryption.h"
#include "core/xml/TXmlNode.h"
#include "platform/app/Settings.h"
#include "platform/host/TSimpleHttp.h"

#include <cstdio>
#include <cstring>

namespace {

// Fills one record, mData, when the store is constructed, and lets SetInfo change parts of it
// later. The constructor takes the key and names from the settings, then decodes the saved scores,
// starts the optional server module and reads two override files. That order matters: Load needs
// the cipher, StartLocalServer passes on the game handle and key, and the override files replace
// defaults set before them. A missing file or module leaves the values already in place.
const char kHiscoreFile[] = "user:hiscore.dat";
const char kConfigFile[] = "::hiscore.xml";
const char kServerFile[] = "hiscoreserver.txt";
constexpr int kServerLineLimit = 512;

// The first line of the file without its line break; "" when there is none.
TString FirstLine(const char* path)
{
    FILE* file = std::fopen(path, "r");
    if (!file)
        return TString();
    char line[kServerLineLimit] = {};
    bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    if (!read)
        return TString();
    // strcspn gives the index of the first break, or of the terminator when there is none, so the
    // write stays inside the buffer. A line over 511 characters is cut there.
    line[std::strcspn(line, "\r\n")] = '\0';
    return TString(line);
}

// The pointers borrow from texts, which must stay alive and unchanged while they are used.
std::vector<const char*> TextPointers(const std::vector<TString>& texts)
{
    std::vector<const char*> pointers;
    for (const TString& text : texts)
        pointers.push_back(text.CStr());
    return pointers;
}

}  // namespace

std::vector<TString> NumberedSettings(const char* prefix)
{
    std::vector<TString> values;
    for (int number = 1;; ++number) {
        TString value = GetSetting(TString::Format("%s%d", prefix, number), "");
        // A gap ends the list: with numbers 1, 2 and 4 set, only the first two values are
        // returned.
        if (value.IsEmpty())
            return values;
        values.push_back(value);
    }
}

TVlHiscoresData::TVlHiscoresData() : web(std::make_unique<TSimpleHttp>()) {}

TVlHiscoresData::~TVlHiscoresData()
{
    cipher.reset();
    tables.clear();
    medals.clear();
    users.clear();
    web.reset();
    // The release function lives in the module, so it is looked up and called before Close unloads
    // that code.
    auto release = reinterpret_cast<HiscoreServerFreeFunction>(serverModule.Symbol("HiscoreServer_FreeLocalServer"));
    if (server && release)
        release(server);
    server = nullptr;
    serverModule.Close();
}

TVlHiscores::TVlHiscores(bool flag, const TString& moduleFolder)
{
    const TString key = GetSetting("encryptionkey", "");
    if (key.IsEmpty())
        DebugLog("ERROR: No encryption key set before TVlHiscores construction!");
    mData = std::make_unique<TVlHiscoresData>();
    mData->keyText = key;
    // Load dereferences the cipher, so it is made even for an empty key, which is logged but does
    // not stop construction.
    mData->cipher = std::make_unique<TEncryption>(key);
    mData->serverAddress = kDefaultServerAddress;
    mData->gameHandle = GetSetting("vlgamehandle", "");
    // The fallback fills only the record. StartLocalServer tests the vlgamehandle setting itself,
    // so a handle taken from gamename does not count there.
    if (mData->gameHandle.IsEmpty())
        mData->gameHandle = GetSetting("gamename", "");
    mData->version = GetSetting("version", "");
    mData->language = "en";
    Load();
    StartLocalServer(moduleFolder.IsEmpty() ? GetProgramFolder() : moduleFolder);
    LoadConfig();
    ReadServerFile();
}

TVlHiscores::~TVlHiscores()
{
    ClearEntryList();
    FreeEntryArray();
}

void TVlHiscores::ClearEntryList()
{
    // An empty table goes with row -1, the record's initial state.
    mData->workingTable = THiscoreTable();
    mData->workingRow = -1;
}

void TVlHiscores::FreeEntryArray()
{
    mData->entries.clear();
}

void TVlHiscores::Load()
{
    std::string text;
    // A failed read leaves users, tables and medals untouched, so at construction they stay empty.
    if (!ReadHiscoreFile(kHiscoreFile, *mData->cipher, &text))
        return;
    TXmlNode document;
    document.ParseBuffer(text.data(), text.size());
    ReadHiscoreUsers(document, &mData->users);
    ReadHiscoreScores(document, &mData->tables);
    ReadHiscoreMedals(document, &mData->medals);
}

void TVlHiscores::StartLocalServer(const TString& moduleFolder)
{
    TString folder = moduleFolder;
    // Both the path and the folder check use the form with the slash: "/opt/game" becomes
    // "/opt/game/" before the file name is added.
    if (folder.GetAt(folder.Length() - 1) != '/')
        folder += '/';
    const TString path = folder + kServerModuleFile;
    TOptionalModule& module = mData->serverModule;
    // The module is optional: without it the store works on its own.
    if (!IsFileInFolder(path, folder) || !module.Open(path, folder))
        return;
    auto create = reinterpret_cast<HiscoreServerCreateFunction>(module.Symbol("HiscoreServer_CreateLocalServer"));
    if (create)
        mData->server = create();
    // The setting decides how the server is described: without it the module's load function is
    // called and no names are read; with it the mode and medal names are passed in.
    if (GetSetting("vlgamehandle", "").IsEmpty()) {
        auto loadDefinitions = reinterpret_cast<HiscoreServerLoadDefFunction>(module.Symbol("HiscoreServer_LoadServerDefFile"));
        if (loadDefinitions)
            loadDefinitions(mData->server);
        return;
    }
    const std::vector<TString> modes = NumberedSettings("vlgamemodename");
    const std::vector<TString> medals = NumberedSettings("vlgamemedalname");
    auto setInfo = reinterpret_cast<HiscoreServerSetInfoFunction>(module.Symbol("HiscoreServer_SetServerInfo"));
    if (modes.empty() || !setInfo)
        return;
    // These arrays point into modes and medals, which outlive the setInfo call. An empty medal
    // list is passed with count 0, while an empty mode list has already returned.
    const std::vector<const char*> modeNames = TextPointers(modes);
    const std::vector<const char*> medalNames = TextPointers(medals);
    setInfo(mData->server, mData->gameHandle.CStr(), mData->keyText.CStr(), modeNames.data(), int(modeNames.size()),
            medalNames.data(), int(medalNames.size()));
}

void TVlHiscores::LoadConfig()
{
    TXmlNode document;
    if (!document.LoadFile(kConfigFile))
        return;
    const TXmlNode* config = document.FindChild("hiscore");
    if (!config)
        return;
    if (const TXmlNode* language = config->FindChild("language")) {
        mData->language = language->GetText();
        // The element's presence is enough, even with empty text: from then on SetInfo(0, ...)
        // changes nothing.
        mData->languageFixed = true;
    }
    if (const TXmlNode* error = config->FindChild("defaulterror"))
        mData->defaultError = error->GetText();
}

// The server address: the file's first line, without its line break.
void TVlHiscores::ReadServerFile()
{
    const TString address = FirstLine(kServerFile);
    if (!address.IsEmpty())
        mData->serverAddress = address;
}

void TVlHiscores::SetInfo(int which, const TString& text)
{
    switch (which) {
    case 0:
        if (!mData->languageFixed)
            mData->language = text;
        break;
    case 1:
        mData->userName = text;
        // The password is cleared even when the same user name is set again.
        mData->password = TString();
        break;
    case 2:
        mData->gameMode = text;
        break;
    default:
        break;
    }
}

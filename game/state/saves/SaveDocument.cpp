// The active profile's saved-game document: read from its "SAVE" text,
// kept while that profile stays active, stored back.
#include "state/saves/TProfileManager.h"

#include "core/base/DebugLog.h"
#include "core/prefs/TPrefs.h"
#include "core/xml/TXmlNode.h"
#include "core/xml/Zxml.h"
#include "state/saves/SaveXml.h"
#include "state/settings/StoreNotices.h"
#include "state/settings/TSettings.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <cstring>

namespace {

const char kStartDocument[] = "data/default_profile.xml";
// Spare keys tried for texts that did not read back cleanly.
constexpr int kSpareKeys = 16;
// Writing and reading again settles a damaged document within a few rounds;
// one that does not is given up for the start document.
constexpr int kSettleRounds = 8;

const char* BranchName(int mode)
{
    return mode == kFreeMode ? "free_mode" : "carreer_mode";
}

std::vector<uint8_t> StoredBytes(TPrefs& prefs, int slot)
{
    const int size = prefs.GetData("SAVE", nullptr, 0, slot);
    std::vector<uint8_t> bytes(size_t(std::max(size, 0)));
    if (size <= 0 || prefs.GetData("SAVE", bytes.data(), size, slot) != 0)
        bytes.clear();
    return bytes;
}

// The XML text of the stored bytes: a ZXML block inflated, plain text up to
// its terminating zero. False when that leaves something out.
bool SavedText(const std::vector<uint8_t>& bytes, std::string* text)
{
    if (IsZxml(bytes.data(), bytes.size())) {
        std::vector<char> inflated;
        if (!InflateZxml(bytes.data(), bytes.size(), &inflated))
            return false;
        text->assign(inflated.data(), inflated.size());
    } else {
        text->assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!text->empty() && text->back() == '\0')
            text->pop_back();
    }
    const size_t zero = text->find('\0');
    if (zero == std::string::npos)
        return true;
    text->resize(zero);
    return false;
}

// Whether the text is exactly what the writer makes of a "profile" element:
// then reading it lost nothing.
bool IsWritersText(TXmlNode& document, const std::string& text)
{
    TXmlNode* profile = document.FindChild("profile");
    return profile && document.ChildCount() == 1 && std::string(profile->ToString().CStr()) == text;
}

// The text as the reader sees it: without comments (read as empty tags),
// each empty element written out in full, without blanks.
std::string Normalized(const std::string& text)
{
    std::string plain;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 4, "<!--") != 0) {
            plain += text[at];
            continue;
        }
        const size_t end = text.find("-->", at + 2);
        if (end == std::string::npos)
            break;
        at = end + 2;
    }
    static const std::regex empty("<([^\\s/>!?=\"]+)([^>]*)/>");
    std::string bare;
    for (char byte : std::regex_replace(plain, empty, "<$1$2></$1>"))
        if (!std::isspace(static_cast<unsigned char>(byte)))
            bare += byte;
    return bare;
}

// Whether the document's "profile" holds all that the text's did, laid out
// otherwise (a saved game written by hand or by another program): then
// nothing was lost in reading it, and the player need not be alarmed.
bool ReadsAsLaidOut(TXmlNode& document, const std::string& text)
{
    TXmlNode* profile = document.FindChild("profile");
    const size_t start = text.find("<profile");
    return profile && start != std::string::npos &&
           Normalized(text.substr(start)) == Normalized(profile->ToString().CStr());
}

// Replaces the document by what it reads back as, until that no longer
// changes, so that everything it holds survives being stored; true when
// it settled.
bool Settle(std::unique_ptr<TXmlNode>& document)
{
    for (int round = 0; round < kSettleRounds; ++round) {
        TXmlNode* profile = document->FindChild("profile");
        if (!profile)
            return true;
        const std::string text = profile->ToString().CStr();
        auto again = std::make_unique<TXmlNode>();
        again->ParseString(text.c_str());
        document = std::move(again);
        if (IsWritersText(*document, text))
            return true;
    }
    return false;
}

}  // namespace

// A read of the stored text alone: nothing is kept, selected or set aside.
std::unique_ptr<TXmlNode> TProfileManager::ReadStoredDocument(int slot)
{
    TPrefs* prefs = Prefs();
    if (!prefs)
        return nullptr;
    const std::vector<uint8_t> bytes = StoredBytes(*prefs, slot);
    if (bytes.empty() || bytes[0] == 0)
        return nullptr;
    std::string text;
    SavedText(bytes, &text);
    auto document = std::make_unique<TXmlNode>();
    document->ParseString(text.c_str());
    return document;
}

void TProfileManager::DropDocument()
{
    mDocument.reset();
    mDocumentSlot = -1;
    mDamagedBytes.clear();
}

TXmlNode* TProfileManager::GetSaveDocument()
{
    const int slot = ActiveProfile();
    if (mDocument && mDocumentSlot == slot)
        return mDocument.get();
    DropDocument();
    TPrefs* prefs = Prefs();
    if (!prefs)
        return nullptr;
    std::vector<uint8_t> bytes = StoredBytes(*prefs, slot);
    if (bytes.empty() || bytes[0] == 0)
        return nullptr;
    std::string text;
    const bool whole = SavedText(bytes, &text);
    mDocument = std::make_unique<TXmlNode>();
    mDocument->ParseString(text.c_str());
    mDocumentSlot = slot;
    if (whole && IsWritersText(*mDocument, text))
        return mDocument.get();
    DebugLog("The saved game of profile %d does not read back as it was written; it is kept aside before it is "
             "next saved",
             slot);
    if (!whole || !ReadsAsLaidOut(*mDocument, text))
        TellDamagedSave(prefs->GetString("name", "", slot));
    mDamagedBytes = std::move(bytes);
    if (!Settle(mDocument)) {
        DebugLog("The saved game of profile %d does not settle; it starts again from %s", slot, kStartDocument);
        mDocument = std::make_unique<TXmlNode>();
    }
    return mDocument.get();
}

TXmlNode* TProfileManager::ProfileElement()
{
    TXmlNode* document = GetSaveDocument();
    return document ? document->FindChild("profile") : nullptr;
}

TXmlNode* TProfileManager::WritableProfile()
{
    if (TXmlNode* profile = ProfileElement())
        return profile;
    if (!GetSaveDocument()) {
        mDocument = std::make_unique<TXmlNode>();
        mDocumentSlot = ActiveProfile();
    }
    TXmlNode start;
    start.LoadFile(kStartDocument);
    if (TXmlNode* profile = start.FindChild("profile")) {
        DebugLog("The saved game of profile %d has no <profile>; it is written over %s", mDocumentSlot,
                 kStartDocument);
        mDocument->ParseString(profile->ToString().CStr());
    }
    if (TXmlNode* profile = mDocument->FindChild("profile"))
        return profile;
    return mDocument->AddChild("profile");
}

TXmlNode* TProfileManager::ReadBranch()
{
    return Child(ProfileElement(), BranchName(GetCurrentGameMode()));
}

TXmlNode* TProfileManager::WriteBranch()
{
    TXmlNode* profile = WritableProfile();
    const char* name = BranchName(GetCurrentGameMode());
    TXmlNode* branch = profile->FindChild(name);
    return branch ? branch : profile->AddChild(name);
}

TXmlNode* TProfileManager::CareerBranch(bool create)
{
    const char* name = BranchName(kCareerMode);
    if (!create)
        return Child(ProfileElement(), name);
    TXmlNode* profile = WritableProfile();
    TXmlNode* branch = profile->FindChild(name);
    return branch ? branch : profile->AddChild(name);
}

bool TProfileManager::StoreDocument()
{
    TPrefs* prefs = Prefs();
    TXmlNode* profile = ProfileElement();
    const int slot = ActiveProfile();
    if (!prefs || !profile)
        return false;
    if (slot < 0 || slot >= prefs->GetUserCount()) {
        DebugLog("No profile %d to save a game into", slot);
        return false;
    }
    return KeepDamagedSave() && prefs->SetString("SAVE", profile->ToString(), slot, true);
}

// Before a text that did not read back cleanly is written over, it is kept
// under the first free spare key of the profile (or the one that already
// holds the same bytes). False when it could not be kept.
bool TProfileManager::KeepDamagedSave()
{
    if (mDamagedBytes.empty())
        return true;
    TPrefs* prefs = Prefs();
    const int size = int(mDamagedBytes.size());
    for (int number = 1; number <= kSpareKeys; ++number) {
        const TString key = number == 1 ? TString(kDamagedSaveKey) : TString::Format("%s_%d", kDamagedSaveKey, number);
        const int held = prefs->GetData(key, nullptr, 0, mDocumentSlot);
        std::vector<uint8_t> same(size_t(std::max(held, 0)));
        if (held == size && prefs->GetData(key, same.data(), held, mDocumentSlot) == 0 && same == mDamagedBytes) {
            mDamagedBytes.clear();
            return true;
        }
        if (held >= 0)
            continue;
        if (!prefs->SetData(key, mDamagedBytes.data(), size, mDocumentSlot, true))
            break;
        DebugLog("The saved game of profile %d as it was is kept under \"%s\"", mDocumentSlot, key.CStr());
        mDamagedBytes.clear();
        return true;
    }
    DebugLog("The saved game of profile %d as it was could not be kept aside; it is not written over", mDocumentSlot);
    return false;
}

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

// The slot's stored game as it is held in the store (null when it has
// none); valid until the store changes.
const std::vector<uint8_t>* StoredBytes(const TPrefs& prefs, int slot)
{
    static const TString key("SAVE");
    return prefs.PeekData(key, slot);
}

bool HoldsNoGame(const std::vector<uint8_t>* bytes)
{
    return !bytes || bytes->empty() || (*bytes)[0] == 0;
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

// What the writer makes of the document's "profile" element; "" without one.
// Written once for all the checks of a read, into room for the text it was
// read from (mostly the same size): it is not grown and copied on the way.
std::string WrittenProfile(const TXmlNode& document, size_t expected)
{
    std::string written;
    written.reserve(expected + 1);
    if (const TXmlNode* profile = document.FindChild("profile"))
        profile->Write(&written, 0);
    return written;
}

// Whether the text is exactly what the writer makes of the document, a
// "profile" element alone (written: its WrittenProfile): then reading it
// lost nothing.
bool IsWritersText(const TXmlNode& document, const std::string& written, const std::string& text)
{
    return !written.empty() && document.ChildCount() == 1 && written == text;
}

bool IsBlank(unsigned char byte)
{
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// A byte of an element's name as a self-closing tag may have it.
bool IsTagNameByte(unsigned char byte)
{
    return !IsBlank(byte) && byte != '/' && byte != '>' && byte != '!' && byte != '?' && byte != '=' && byte != '"';
}

// Each "<name attributes/>" written out in full as "<name attributes></name>",
// as the writer writes an empty element. In one pass: a tag's name and its
// first ">" are where the previous tag's were when they lie past it.
std::string OpenedEmptyElements(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    size_t copied = 0;
    size_t nameEnd = 0;
    size_t close = 0;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        if (nameEnd <= at + 1)
            for (nameEnd = at + 1; nameEnd < text.size() && IsTagNameByte(static_cast<unsigned char>(text[nameEnd]));)
                ++nameEnd;
        if (nameEnd == at + 1)
            continue;
        if (close < nameEnd)
            close = text.find('>', nameEnd);
        if (close == std::string::npos)
            break;
        if (text[close - 1] != '/')
            continue;
        out.append(text, copied, close - 1 - copied);
        out.append("></");
        out.append(text, at + 1, nameEnd - at - 1);
        out.push_back('>');
        copied = close + 1;
        at = close;
    }
    out.append(text, copied, std::string::npos);
    return out;
}

// The text as the reader sees it: without comments (read as empty tags),
// each empty element written out in full, without blanks.
std::string Normalized(const std::string& text)
{
    std::string plain;
    plain.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t comment = text.find("<!--", at);
        plain.append(text, at, comment == std::string::npos ? std::string::npos : comment - at);
        if (comment == std::string::npos)
            break;
        const size_t end = text.find("-->", comment + 2);
        if (end == std::string::npos)
            break;
        at = end + 3;
    }
    std::string bare = OpenedEmptyElements(plain);
    bare.erase(std::remove_if(bare.begin(), bare.end(), [](char byte) { return IsBlank(static_cast<unsigned char>(byte)); }),
               bare.end());
    return bare;
}

// Whether the document's "profile" holds all that the text's did, laid out
// otherwise (a saved game written by hand or by another program): then
// nothing was lost in reading it, and the player need not be alarmed.
bool ReadsAsLaidOut(const std::string& written, const std::string& text)
{
    const size_t start = text.find("<profile");
    return !written.empty() && start != std::string::npos && Normalized(text.substr(start)) == Normalized(written);
}

// Replaces the document (written: its WrittenProfile) by what it reads
// back as, until that no longer changes, so that everything it holds
// survives being stored; true when it settled.
bool Settle(std::unique_ptr<TXmlNode>& document, std::string written)
{
    for (int round = 0; round < kSettleRounds; ++round) {
        if (written.empty())
            return true;
        auto again = std::make_unique<TXmlNode>();
        again->ParseString(written.c_str());
        document = std::move(again);
        std::string next = WrittenProfile(*document, written.size());
        if (IsWritersText(*document, next, written))
            return true;
        written = std::move(next);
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
    const std::vector<uint8_t>* bytes = StoredBytes(*prefs, slot);
    if (HoldsNoGame(bytes))
        return nullptr;
    std::string text;
    SavedText(*bytes, &text);
    auto document = std::make_unique<TXmlNode>();
    document->ParseString(text.c_str());
    return document;
}

void TProfileManager::DropDocument()
{
    mDocument.reset();
    mDocumentSlot = -1;
    mDocumentBytes = std::vector<uint8_t>();
    mDocumentChanged = false;
    mDamagedBytes = std::vector<uint8_t>();
}

// Reading the same bytes again would give the same document: it is kept
// unless something changed it or the slot holds other bytes now.
void TProfileManager::RereadDocument()
{
    TPrefs* prefs = Prefs();
    if (!mDocument || mDocumentChanged || !prefs || mDocumentSlot != ActiveProfile())
        return DropDocument();
    const std::vector<uint8_t>* bytes = StoredBytes(*prefs, mDocumentSlot);
    if (bytes ? *bytes != mDocumentBytes : !mDocumentBytes.empty())
        DropDocument();
}

const TXmlNode* TProfileManager::GetSaveDocument()
{
    return KeptDocument();
}

TXmlNode* TProfileManager::KeptDocument()
{
    const int slot = ActiveProfile();
    if (mDocument && mDocumentSlot == slot)
        return mDocument.get();
    DropDocument();
    TPrefs* prefs = Prefs();
    if (!prefs)
        return nullptr;
    const std::vector<uint8_t>* bytes = StoredBytes(*prefs, slot);
    if (HoldsNoGame(bytes))
        return nullptr;
    std::string text;
    const bool whole = SavedText(*bytes, &text);
    mDocument = std::make_unique<TXmlNode>();
    mDocument->ParseString(text.c_str());
    mDocumentSlot = slot;
    mDocumentBytes = *bytes;
    std::string written = WrittenProfile(*mDocument, text.size());
    if (whole && IsWritersText(*mDocument, written, text))
        return mDocument.get();
    DebugLog("The saved game of profile %d does not read back as it was written; it is kept aside before it is "
             "next saved",
             slot);
    if (!whole || !ReadsAsLaidOut(written, text))
        TellDamagedSave(prefs->GetString("name", "", slot));
    mDamagedBytes = mDocumentBytes;
    if (!Settle(mDocument, std::move(written))) {
        DebugLog("The saved game of profile %d does not settle; it starts again from %s", slot, kStartDocument);
        mDocument = std::make_unique<TXmlNode>();
    }
    return mDocument.get();
}

TXmlNode* TProfileManager::ProfileElement()
{
    TXmlNode* document = KeptDocument();
    return document ? document->FindChild("profile") : nullptr;
}

TXmlNode* TProfileManager::WritableProfile()
{
    // Whatever the caller writes, the document no longer reads as the
    // stored bytes until it is stored.
    mDocumentChanged = true;
    if (TXmlNode* profile = ProfileElement())
        return profile;
    if (!KeptDocument()) {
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
    // The damaged text and the one written over it reach the disk in the
    // same write, or neither does.
    bool stored = KeepDamagedSave();
    if (stored) {
        // Room for the text as it was last read or stored: a save changes
        // little of it.
        std::string text;
        text.reserve(mDocumentBytes.size() + 256);
        profile->Write(&text, 0);
        const auto* written = reinterpret_cast<const uint8_t*>(text.c_str());
        const size_t size = text.size() + 1;  // with its zero
        // A text too large for the store is refused (logged) and the slot
        // keeps its bytes, which the document then no longer reads as.
        stored = prefs->SetData("SAVE", written, int(size), slot, false);
        if (stored) {
            mDocumentBytes.assign(written, written + size);
            mDocumentChanged = false;
        }
    }
    // One write for all that the save changed: it decides whether the game
    // is on disk.
    return prefs->Save() && stored;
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
            mDamagedBytes = std::vector<uint8_t>();
            return true;
        }
        if (held >= 0)
            continue;
        if (!prefs->SetData(key, mDamagedBytes.data(), size, mDocumentSlot, false))
            break;
        DebugLog("The saved game of profile %d as it was is kept under \"%s\"", mDocumentSlot, key.CStr());
        mDamagedBytes = std::vector<uint8_t>();
        return true;
    }
    DebugLog("The saved game of profile %d as it was could not be kept aside; it is not written over", mDocumentSlot);
    return false;
}

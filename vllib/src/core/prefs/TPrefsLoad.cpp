// The preferences store: reading the chunk form and the older XML form.
#include "core/prefs/TPrefs.h"

#include "core/files/AssetIndex.h"
#include "core/files/DiskPath.h"
#include "core/base/DebugLog.h"
#include "core/files/DurableFile.h"
#include "core/files/TFile.h"
#include "core/xml/TXmlNode.h"

#include <algorithm>
#include <cstring>

namespace {

// Fixed: changing it makes every file of the older form unreadable.
constexpr uint32_t kXmlChecksumSeed = 0x5A17C3E9u;
constexpr uint32_t kMaxSlotNumber = TPrefs::kMaxUsers;

uint32_t ReadU16(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8;
}

uint32_t ReadU32(const uint8_t* bytes)
{
    return ReadU16(bytes) | ReadU16(bytes + 2) << 16;
}

TString Lowered(TString text)
{
    text.ToLower();
    return text;
}

TString LoweredText(const TPrefs::TBytes& bytes)
{
    return Lowered(BytesToString(bytes.data(), bytes.size()));
}

bool IsNamed(const TXmlNode& node, const char* name)
{
    return std::strcmp(node.GetName().CStr(), name) == 0;
}

}  // namespace

int32_t TPrefs::XmlChecksum(const TString& text)
{
    uint32_t sum = kXmlChecksumSeed;
    for (int i = 0; i < text.Length(); ++i) {
        const uint32_t extended = uint32_t(int32_t(int8_t(text.GetAt(i))));
        sum ^= extended << (8 * (i % 4));
    }
    return int32_t(sum);
}

namespace {

size_t CountEntries(const std::map<TString, TPrefs::TSlotList>& installs)
{
    size_t count = 0;
    for (const auto& [key, slots] : installs)
        for (const TPrefs::TSlot& slot : slots)
            count += 1 + slot.size();
    return count;
}

}  // namespace

// A store that cannot be read whole is never the base of a later write
// while a whole one exists: the backup is read instead, and the damaged
// file is moved aside before the first save. When neither reads whole, the
// one of which more could be read is kept, and both are moved aside.
void TPrefs::Load()
{
    const TString takenKey = mInstallKey;
    const TRead read = LoadFile(kFileName, takenKey);
    if (read == TRead::kOlderForm)
        Save();  // rewritten in the chunk form; the older file stays as the backup
    if (read != TRead::kDamaged)
        return;
    mDamaged = true;
    auto partial = std::move(mInstalls);
    const TString partialKey = mInstallKey;
    const TRead backup = LoadFile(kBackupName, takenKey);
    if (backup == TRead::kWhole || backup == TRead::kOlderForm) {
        mLoadState = TLoadState::kFromBackup;
        DebugLog("%s cannot be read whole; its backup %s is read instead", kFileName, kBackupName);
        return;
    }
    mLoadState = TLoadState::kPartial;
    mBackupDamaged = backup == TRead::kDamaged;
    if (CountEntries(partial) >= CountEntries(mInstalls)) {
        mInstalls = std::move(partial);
        UseInstallKey(partialKey);
    }
    DebugLog("%s cannot be read whole, nor can its backup; what could be read is kept", kFileName);
}

// Only a regular file is read: a folder, a pipe (which would hold the start
// until someone writes to it) or a dangling link counts as a damaged file,
// and so does an empty one, which the store never writes.
TPrefs::TRead TPrefs::LoadFile(const char* name, const TString& takenKey)
{
    mInstalls.clear();
    UseInstallKey(takenKey);
    mLeftOut = false;
    const TString location = ResolvePath(name, false);
    const bool onDisk = !location.IsEmpty() && location.GetAt(0) != '@' && location.GetAt(0) != '&';
    if (location.IsEmpty() || (onDisk && !PathExists(location)))
        return TRead::kAbsent;
    TFile file;
    if ((onDisk && !IsReadableFile(location)) || !file.Open(name, kFileReadBinary)) {
        DebugLog("%s is no file that can be read", name);
        return TRead::kDamaged;
    }
    char start[2] = {};
    if (file.Read(start, 2) == 2 && start[0] == '<' && start[1] == '>') {
        file.Close();
        return LoadXml(name) && !mLeftOut ? TRead::kOlderForm : TRead::kDamaged;
    }
    file.Seek(0, kSeekStart);
    return LoadChunks(file) && !mLeftOut ? TRead::kWhole : TRead::kDamaged;
}

// True when the whole file was read; otherwise what preceded the first
// invalid chunk stays loaded.
bool TPrefs::LoadChunks(TFile& file)
{
    TBytes payload;
    char tag[4];
    if (!ReadChunk(file, &payload, tag) || tag[0] != 'I')
        return false;
    TString install = LoweredText(payload);
    if (mInstallFile == TInstallFile::kEmpty)
        UseInstallKey(install);
    size_t slot = 0;
    while (file.Tell() < file.Length())
        if (!ReadChunk(file, &payload, tag) || !ApplyChunk(tag[0], payload, &install, &slot))
            return false;
    return true;
}

bool TPrefs::ApplyChunk(char kind, const TBytes& payload, TString* install, size_t* slot)
{
    switch (kind) {
    case 'I':
        *install = LoweredText(payload);
        return true;
    case 'U': {
        if (payload.size() < 2 || ReadU16(payload.data()) > kMaxSlotNumber)
            return false;
        *slot = ReadU16(payload.data());
        TSlotList& slots = mInstalls[*install];
        if (slots.size() <= *slot)
            slots.resize(*slot + 1);
        return true;
    }
    case 'K': {
        if (payload.size() < 2 || payload.size() < ReadU16(payload.data()) + 2)
            return false;
        const size_t keySize = ReadU16(payload.data());
        auto slots = mInstalls.find(*install);
        if (slots == mInstalls.end() || *slot >= slots->second.size()) {
            mLeftOut = true;  // skipped, so the file is not replaced unseen
            return true;
        }
        const TString key = BytesToString(payload.data() + 2, keySize);
        slots->second[*slot][key] = TBytes(payload.begin() + 2 + long(keySize), payload.end());
        return true;
    }
    default:
        return false;
    }
}

bool TPrefs::ReadChunk(TFile& file, TBytes* payload, char tag[4])
{
    uint8_t header[8];
    if (file.Read(header, sizeof header) != long(sizeof header))
        return false;
    std::memcpy(tag, header, 4);
    const uint32_t length = ReadU32(header + 4);
    if (length == 0 || length > kMaxChunkLength || long(length) > file.Length() - file.Tell())
        return false;
    payload->resize(length);
    if (file.Read(payload->data(), long(length)) != long(length))
        return false;
    if (tag[0] == 'U')
        return true;
    TBytes plain(length);
    if (mCipher.Decrypt(payload->data(), int(length), plain.data(), int(length), false) != 0)
        return false;
    plain.resize(size_t(mCipher.GetLastLength()));
    payload->swap(plain);
    return !payload->empty();
}

// False when the file could not be read (the store then stays as it was).
bool TPrefs::LoadXml(const char* name)
{
    TXmlNode inner;
    if (!ReadXmlDocument(name, &inner))
        return false;
    const TXmlNode* first = nullptr;
    for (size_t i = 0; i < inner.ChildCount(); ++i) {
        const TXmlNode& install = *inner.ChildAt(i);
        if (!IsNamed(install, "install"))
            continue;
        if (!first)
            first = &install;
        StoreXmlInstall(install);
    }
    if (mInstallFile == TInstallFile::kEmpty && first)
        mInstallKey = Lowered(first->GetAttribute("vlinstallkey"));
    UseInstallKey(mInstallKey);
    return true;
}

bool TPrefs::ReadXmlDocument(const char* name, TXmlNode* inner)
{
    if (mKeyText.IsEmpty())
        return inner->LoadFile(name);
    TXmlNode outer;
    if (!outer.LoadFile(name))
        return false;
    const TXmlNode* data1 = outer.FindChild("data1");
    const TXmlNode* data2 = outer.FindChild("data2");
    if (!data1 || !data2)
        return false;
    const TString text = mCipher.DecryptString(data1->GetAttribute("data"));
    if (XmlChecksum(text) != data2->GetAttribute("data").ToInt())
        return false;
    inner->ParseBuffer(text.CStr(), size_t(text.Length()));
    return true;
}

// Each child element is one slot in order; each attribute one text value.
// What the chunk form could not carry is left out, and the file kept aside.
void TPrefs::StoreXmlInstall(const TXmlNode& install)
{
    if (!install.HasChildren())
        return;  // no slots, nothing to keep
    const TString key = Lowered(install.GetAttribute("vlinstallkey"));
    if (size_t(key.Length()) + 1 > kMaxPlainLength) {
        DebugLog("TPrefs: an installation key of the older file is too long; its data is left out");
        mLeftOut = true;
        return;
    }
    TSlotList& slots = mInstalls[key];
    const size_t count = std::min(install.ChildCount(), size_t(kMaxUsers) + 1);
    if (count < install.ChildCount()) {
        DebugLog("TPrefs: the older file has more than %d users; the rest are left out", kMaxUsers);
        mLeftOut = true;
    }
    if (slots.size() < count)
        slots.resize(count);
    for (size_t i = 0; i < count; ++i)
        for (const TXmlAttribute& attribute : install.ChildAt(i)->Attributes()) {
            const TBytes value = StringToBytes(attribute.value);
            if (FitsEntry(attribute.name, value.size()))
                slots[i][attribute.name] = value;
            else
                mLeftOut = true;
        }
}

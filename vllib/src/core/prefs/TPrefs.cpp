// The preferences store: construction, the accessors and saving.
#include "core/prefs/TPrefs.h"

#include "core/files/AssetIndex.h"
#include "core/base/DebugLog.h"
#include "core/files/DurableFile.h"
#include "core/files/TFile.h"
#include "platform/app/Settings.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr long kInstallFileBlock = 4096;

bool FitsChunk(size_t plainLength)
{
    return plainLength <= TPrefs::kMaxPlainLength;
}

// The enciphered length of n plain bytes: the cipher pads 1 to 8 bytes.
uint32_t EncipheredLength(size_t n)
{
    return uint32_t((n & ~size_t(7)) + 8);
}

// "install.txt" read as text through the file layer, nothing trimmed.
bool ReadInstallFile(TString* text)
{
    TFile file;
    if (!file.Open("install.txt", kFileReadText))
        return false;
    TPrefs::TBytes bytes;
    char block[kInstallFileBlock];
    for (long count; (count = file.Read(block, sizeof block)) > 0;)
        bytes.insert(bytes.end(), block, block + count);
    *text = BytesToString(bytes.data(), bytes.size());
    return true;
}

}  // namespace

TPrefs::TBytes StringToBytes(const TString& text)
{
    return TPrefs::TBytes(text.CStr(), text.CStr() + text.Length() + 1);
}

TString BytesToString(const uint8_t* bytes, size_t count)
{
    const void* zero = count ? std::memchr(bytes, 0, count) : nullptr;
    size_t length = zero ? size_t(static_cast<const uint8_t*>(zero) - bytes) : count;
    return TString(reinterpret_cast<const char*>(bytes), unsigned(length));
}

void AppendU32(TPrefs::TBytes* bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes->push_back(uint8_t(value >> shift));
}

void AppendU16(TPrefs::TBytes* bytes, uint16_t value)
{
    bytes->push_back(uint8_t(value));
    bytes->push_back(uint8_t(value >> 8));
}

TPrefs::TPrefs(bool savingEnabled)
    : mCipher(GetSetting("encryptionkey", "")),
      mKeyText(GetSetting("encryptionkey", "")),
      mSavingEnabled(savingEnabled)
{
    if (mKeyText.IsEmpty())
        DebugLog("ERROR: No encryption key set before TPrefs construction!");
    TakeInstallKey();
    Load();
    Changed();
    // A folder that could not be made (logged by the platform) is a failed
    // save at once: the player learns it at start-up, with its reason.
    if (mSavingEnabled && GetUserFolderError() != 0)
        Fail(GetUserFolderError());
}

// Every installation folder has its own data, unless "install.txt" names
// the key; an empty "install.txt" takes the key from the file.
void TPrefs::TakeInstallKey()
{
    TString key = GetSetting("installkey", "");
    if (key.IsEmpty())
        key = "unknown";
    TString text;
    if (ReadInstallFile(&text)) {
        mInstallFile = text.IsEmpty() ? TInstallFile::kEmpty : TInstallFile::kText;
        if (!FitsChunk(size_t(text.Length()) + 1)) {
            DebugLog("install.txt is too long for an installation key; ignored");
            mInstallFile = TInstallFile::kAbsent;
        } else if (!text.IsEmpty()) {
            key = text;
        }
    }
    key.ToLower();
    mInstallKey = key;
}

void TPrefs::UseInstallKey(const TString& key)
{
    mInstallKey = key;
    mCurrent = &mInstalls[mInstallKey];
    Changed();
}

const TPrefs::TBytes* TPrefs::Find(const TString& key, int user) const
{
    if (user < kGlobalUser || size_t(user + 1) >= mCurrent->size())
        return nullptr;
    const TSlot& slot = (*mCurrent)[size_t(user + 1)];
    auto found = slot.find(key);
    return found != slot.end() ? &found->second : nullptr;
}

TString TPrefs::GetString(TString key, TString defaultValue, int user) const
{
    const TBytes* value = Find(key, user);
    return value ? BytesToString(value->data(), value->size()) : defaultValue;
}

// An absent value is the default itself: it is not written out and read
// back (the game asks for the active profile at every step of a save).
int TPrefs::GetInt(TString key, int defaultValue, int user) const
{
    const TBytes* value = Find(key, user);
    return value ? BytesToString(value->data(), value->size()).ToInt() : defaultValue;
}

int TPrefs::GetData(TString key, void* buffer, int size, int user) const
{
    const TBytes* value = Find(key, user);
    if (!value)
        return -1;
    if (!buffer || size < 0 || size_t(size) < value->size())
        return int(value->size());
    if (!value->empty())
        std::memcpy(buffer, value->data(), value->size());
    return 0;
}

// What loading reads back: a u16 key size, and a "KVPR" payload (u16, key,
// zero, value) that fits one chunk.
bool TPrefs::FitsEntry(const TString& key, size_t valueSize) const
{
    if (key.Length() > kMaxKeyLength) {
        DebugLog("TPrefs: a key of %d bytes is too long to be read back; not stored", key.Length());
        return false;
    }
    if (!FitsChunk(2 + size_t(key.Length()) + 1 + valueSize)) {
        DebugLog("TPrefs: the value of %.64s (%zu bytes) is too large to be read back; not stored",
                 key.CStr(), valueSize);
        return false;
    }
    return true;
}

// Slot numbers are read back up to 1,024 (user 1,023).
bool TPrefs::CanStore(const TString& key, size_t valueSize, int user) const
{
    if (user < kGlobalUser || user >= kMaxUsers) {
        DebugLog("TPrefs: user %d has no slot that can be read back; %.64s not stored", user, key.CStr());
        return false;
    }
    return FitsEntry(key, valueSize);
}

bool TPrefs::SetData(TString key, const void* data, int length, int user, bool saveNow)
{
    if (length < 0 || (!data && length > 0)) {
        DebugLog("TPrefs: no data of length %d to store under %.64s", length, key.CStr());
        return false;
    }
    if (!CanStore(key, size_t(length), user))
        return false;
    const size_t slot = size_t(user + 1);
    if (mCurrent->size() <= slot)
        mCurrent->resize(slot + 1);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    TBytes& value = (*mCurrent)[slot][key];
    // A value stored again at the same size (a saved game stored again) is
    // written over in place.
    if (value.size() == size_t(length) && length > 0)
        std::memmove(value.data(), bytes, value.size());
    else
        value = TBytes(bytes, bytes + length);
    Changed();
    return !saveNow || Save();
}

bool TPrefs::SetString(TString key, TString value, int user, bool saveNow)
{
    return SetData(key, value.CStr(), value.Length() + 1, user, saveNow);
}

bool TPrefs::SetInt(TString key, int value, int user, bool saveNow)
{
    return SetString(key, TString::Format("%d", value), user, saveNow);
}

int TPrefs::GetUserCount() const
{
    return mCurrent->empty() ? 0 : int(mCurrent->size()) - 1;
}

void TPrefs::DeleteUser(int user)
{
    if (user >= 0 && user < GetUserCount()) {
        mCurrent->erase(mCurrent->begin() + user + 1);
        Changed();
    }
}

bool TPrefs::AppendEnciphered(TBytes* file, const char* tag, const TBytes& plain)
{
    if (!FitsChunk(plain.size())) {
        DebugLog("TPrefs: a %s chunk of %zu bytes could not be read back; nothing saved", tag, plain.size());
        return false;
    }
    const uint32_t length = EncipheredLength(plain.size());
    file->insert(file->end(), tag, tag + 4);
    AppendU32(file, length);
    const size_t at = file->size();
    file->resize(at + length);
    return mCipher.Encrypt(plain.data(), int(plain.size()), file->data() + at, int(length), false) == 0;
}

bool TPrefs::AppendSlotChunks(TBytes* file, const TSlot& slot)
{
    for (const auto& [key, value] : slot) {
        TBytes plain;
        plain.reserve(2 + size_t(key.Length()) + 1 + value.size());
        AppendU16(&plain, uint16_t(key.Length() + 1));
        TBytes keyBytes = StringToBytes(key);
        plain.insert(plain.end(), keyBytes.begin(), keyBytes.end());
        plain.insert(plain.end(), value.begin(), value.end());
        if (!AppendEnciphered(file, "KVPR", plain))
            return false;
    }
    return true;
}

// The current key stands alone first, then every key with its slots.
bool TPrefs::BuildFile(TBytes* file)
{
    if (!AppendEnciphered(file, "IKEY", StringToBytes(mInstallKey)))
        return false;
    for (const auto& [install, slots] : mInstalls) {
        if (!AppendEnciphered(file, "IKEY", StringToBytes(install)))
            return false;
        for (size_t slot = 0; slot < slots.size(); ++slot) {
            file->insert(file->end(), {'U', 'S', 'E', 'R'});
            AppendU32(file, 2);
            AppendU16(file, uint16_t(slot));
            if (!AppendSlotChunks(file, slots[slot]))
                return false;
        }
    }
    return true;
}

namespace {

// The store's disk file, or "" (logged) when the alias names none.
TString DiskLocation(const char* what)
{
    const TString location = ResolvePath(TPrefs::kFileName, false);
    if (location.IsEmpty() || location.GetAt(0) == '@' || location.GetAt(0) == '&') {
        DebugLog("TPrefs: %s is no disk file; nothing %s", TPrefs::kFileName, what);
        return TString();
    }
    return location;
}

}  // namespace

TString TPrefs::KeepCopy(const char* suffix) const
{
    const TString location = DiskLocation("copied");
    if (location.IsEmpty() || !PathExists(location))
        return TString();
    return CopyFileAside(location, suffix);
}

namespace {

TPrefs::TSaveFailureListener gSaveFailureListener = nullptr;

}  // namespace

void TPrefs::SetSaveFailureListener(TSaveFailureListener listener)
{
    gSaveFailureListener = listener;
}

bool TPrefs::Fail(int error)
{
    mSaveError = error ? error : EIO;
    if (gSaveFailureListener)
        gSaveFailureListener(mSaveError);
    return false;
}

// A file that did not read whole keeps its bytes under a name of its own
// before the store is written in its place.
bool TPrefs::MoveDamagedAside(const TString& path, bool damaged, const char* what)
{
    if (!damaged || !PathExists(path))
        return true;
    const TString aside = MoveFileAside(path, ".damaged");
    if (aside.IsEmpty())
        return false;
    DebugLog("The %s could not be read completely; it is kept as %s", what, aside.CStr());
    return true;
}

bool TPrefs::Save()
{
    if (!mSavingEnabled)
        return true;
    TBytes file;
    if (!BuildFile(&file))
        return false;
    const TString location = DiskLocation("saved");
    if (location.IsEmpty())
        return false;
    if (!MoveDamagedAside(location, mDamaged, "preferences file") ||
        !MoveDamagedAside(location + ".bak", mBackupDamaged, "preferences' backup"))
        return Fail(errno);
    mDamaged = mBackupDamaged = false;
    if (!ReplaceFileDurably(location, file.data(), file.size()))
        return Fail(errno);
    mSaveError = 0;
    return true;
}

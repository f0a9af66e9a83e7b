// TPrefs: the preferences store "user:prefs.dat". Per installation key it
// keeps one global slot and one slot per user; a slot maps keys to byte
// values (text, decimal integers or raw blocks). Keys and values are
// enciphered on disk with the "encryptionkey" setting.
#pragma once

#include "core/prefs/TEncryption.h"
#include "core/base/TString.h"

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

class TFile;
class TXmlNode;

class TPrefs {
public:
    using TBytes = std::vector<uint8_t>;
    using TSlot = std::map<TString, TBytes>;
    // Entry 0 is the global slot, entry u + 1 the slot of user u.
    using TSlotList = std::vector<TSlot>;

    // The user number of the global slot.
    static constexpr int kGlobalUser = -1;
    // What loading accepts; writes that could not be read back are refused.
    static constexpr int kMaxKeyLength = 65534;          // key size is a u16 with the zero
    static constexpr size_t kMaxChunkLength = 4194304;   // enciphered payload
    static constexpr size_t kMaxPlainLength = kMaxChunkLength - 1;
    static constexpr int kMaxUsers = 1024;               // users 0..1023

    // Builds the cipher from "encryptionkey", takes the installation key from
    // "installkey" (or "install.txt") and loads "user:prefs.dat". With saving
    // disabled, Save writes nothing. With saving enabled, a user folder that
    // could not be made (GetUserFolderError) fails as a save does, at once.
    explicit TPrefs(bool savingEnabled);
    // Writes nothing: callers save first.
    ~TPrefs() = default;
    TPrefs(const TPrefs&) = delete;
    TPrefs& operator=(const TPrefs&) = delete;

    // The value's text up to its first zero byte; the default when the user's
    // slot or the key is absent.
    TString GetString(TString key, TString defaultValue, int user) const;
    // GetString read like atoi (0 without digits).
    int GetInt(TString key, int defaultValue, int user) const;
    // Copies the value into the buffer and returns 0; returns the value's
    // size (copying nothing) when the buffer is null or too small, -1 when
    // the slot or the key is absent.
    int GetData(TString key, void* buffer, int size, int user) const;
    // The value itself, without a copy; null when absent. Valid until the
    // store next changes.
    const TBytes* PeekData(const TString& key, int user) const { return Find(key, user); }

    // Store a value, creating the user's slot and the empty slots below it,
    // then save when asked. False (one log line) for an entry that could not
    // be read back (key too long, value too large, user not -1 or 0..1023) or
    // when the requested save fails; the value then stays in memory.
    bool SetString(TString key, TString value, int user, bool saveNow);
    bool SetData(TString key, const void* data, int length, int user, bool saveNow);
    bool SetInt(TString key, int value, int user, bool saveNow);

    // User slots of the current installation.
    int GetUserCount() const;

    // Moves with every change of any store's values or slots and with every
    // new store: a caller may keep what it read while it stays the same.
    static uint64_t ChangeCount() { return sChangeCount.load(std::memory_order_relaxed); }
    // Removes an existing user's slot; later users move down by one.
    void DeleteUser(int user);

    // Rewrites the whole file safely (a temporary file renamed over it, the
    // previous one kept as "prefs.dat.bak"; a file found damaged at load
    // moved aside to "prefs.dat.damaged" first, or to the first free name
    // after it). True when written, or when saving is disabled; false
    // (logged, the error kept for GetSaveError) when nothing could be
    // written.
    bool Save();
    // From now on Save writes nothing (and succeeds): a store kept in memory.
    void DisableSaving() { mSavingEnabled = false; }
    // The error number of the last failed save; 0 once a save succeeds.
    int GetSaveError() const { return mSaveError; }
    // Called with the error number of every failed save.
    using TSaveFailureListener = void (*)(int error);
    static void SetSaveFailureListener(TSaveFailureListener listener);

    // How the store was read at construction.
    enum class TLoadState {
        kWhole,       // the file, whole, or no file at all
        kFromBackup,  // the file was damaged; its backup was read whole
        kPartial,     // neither read whole: what could be read of one of them
    };
    TLoadState GetLoadState() const { return mLoadState; }

    // Copies the file as it is on disk to "prefs.dat<suffix>" (or the first
    // free ".1", ".2"... after it) and returns the copy's path; "" (logged)
    // when there is no such disk file or the copy fails.
    TString KeepCopy(const char* suffix) const;

    const TString& GetInstallKey() const { return mInstallKey; }

    // The checksum of the older XML form over its inner document text.
    static int32_t XmlChecksum(const TString& text);

    static constexpr const char* kFileName = "user:prefs.dat";
    static constexpr const char* kBackupName = "user:prefs.dat.bak";

private:
    enum class TInstallFile { kAbsent, kEmpty, kText };
    enum class TRead { kAbsent, kWhole, kDamaged, kOlderForm };

    void TakeInstallKey();
    void UseInstallKey(const TString& key);
    void Load();
    // Reads one file (the store or its backup) into the store.
    TRead LoadFile(const char* name, const TString& takenKey);
    bool LoadChunks(TFile& file);
    bool ApplyChunk(char kind, const TBytes& payload, TString* install, size_t* slot);
    bool ReadChunk(TFile& file, TBytes* payload, char tag[4]);
    bool LoadXml(const char* name);
    bool ReadXmlDocument(const char* name, TXmlNode* inner);
    bool MoveDamagedAside(const TString& location, bool damaged, const char* what);
    bool Fail(int error);
    void StoreXmlInstall(const TXmlNode& install);

    bool BuildFile(TBytes* file);
    bool AppendEnciphered(TBytes* file, const char* tag, const TBytes& plain);
    bool AppendSlotChunks(TBytes* file, const TSlot& slot);

    const TBytes* Find(const TString& key, int user) const;
    bool FitsEntry(const TString& key, size_t valueSize) const;
    bool CanStore(const TString& key, size_t valueSize, int user) const;

    static void Changed() { sChangeCount.fetch_add(1, std::memory_order_relaxed); }

    static inline std::atomic<uint64_t> sChangeCount{0};
    TEncryption mCipher;
    std::map<TString, TSlotList> mInstalls;
    TSlotList* mCurrent = nullptr;
    TString mKeyText;
    TString mInstallKey;
    TInstallFile mInstallFile = TInstallFile::kAbsent;
    bool mSavingEnabled;
    // The file on disk holds bytes that were not loaded; it is moved aside
    // before the next save replaces it.
    bool mDamaged = false;
    // The same for the backup, when the store came from neither file whole:
    // a later save would make the backup a copy of the partial store.
    bool mBackupDamaged = false;
    // Set while a file is read when something in it is left out.
    bool mLeftOut = false;
    TLoadState mLoadState = TLoadState::kWhole;
    int mSaveError = 0;
};

// The byte forms of the store: a text with its terminating zero, the text up
// to the first zero byte, little-endian numbers.
TPrefs::TBytes StringToBytes(const TString& text);
TString BytesToString(const uint8_t* bytes, size_t count);
void AppendU32(TPrefs::TBytes* bytes, uint32_t value);
void AppendU16(TPrefs::TBytes* bytes, uint16_t value);

// A preferences store on a clean file layer: the cipher key and installation
// key set, "user:prefs.dat" in the fixture's user folder, and an independent
// reader and writer of the chunk form built on the cipher alone.
#pragma once

#include "core/prefs/TEncryption.h"
#include "core/prefs/TPrefs.h"
#include "platform/app/Settings.h"

#include "FileLayerFixture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

inline const char kPrefsKey[] = "kvrnoqtaMELD";
inline const char kOtherPrefsKey[] = "zzzzzzzzzELD";
inline const char kInstallKey[] = "/opt/Winery";

struct TChunk {
    std::string tag;
    std::string plain;  // deciphered, except for "USER"

    bool operator==(const TChunk& other) const { return tag == other.tag && plain == other.plain; }
};

inline std::string U16(uint16_t value)
{
    return {char(value & 0xFF), char(value >> 8)};
}

inline std::string U32(uint32_t value)
{
    return U16(uint16_t(value)) + U16(uint16_t(value >> 16));
}

inline TChunk User(uint16_t slot)
{
    return {"USER", U16(slot)};
}

inline TChunk Install(const std::string& key)
{
    return {"IKEY", key + '\0'};
}

inline TChunk Pair(const std::string& key, const std::string& value)
{
    return {"KVPR", U16(uint16_t(key.size() + 1)) + key + '\0' + value};
}

class PrefsTest : public FileLayerTest {
protected:
    PrefsTest()
    {
        SetSetting("encryptionkey", kPrefsKey);
        SetSetting("installkey", kInstallKey);
    }

    std::unique_ptr<TPrefs> Open(bool saving = true) { return std::make_unique<TPrefs>(saving); }

    std::string FileBytes(const std::string& name = "prefs.dat") const { return mTemp.Read("user/" + name); }
    void WriteFile(const std::string& bytes, const std::string& name = "prefs.dat") const
    {
        mTemp.Write("user/" + name, bytes);
    }
    bool UserFileExists(const std::string& name) const { return std::filesystem::exists(At("user/" + name)); }

    // The chunk form of a list of chunks, enciphered with a key.
    static std::string Encode(const std::vector<TChunk>& chunks, const char* key = kPrefsKey)
    {
        TEncryption cipher(key);
        std::string file;
        for (const TChunk& chunk : chunks) {
            std::string payload = chunk.plain;
            if (chunk.tag != "USER") {
                payload.resize((chunk.plain.size() & ~size_t(7)) + 8);
                cipher.Encrypt(chunk.plain.data(), int(chunk.plain.size()), payload.data(), int(payload.size()), false);
            }
            file += chunk.tag + U32(uint32_t(payload.size())) + payload;
        }
        return file;
    }

    // The chunks of a file; an empty tag marks bytes that are no chunk.
    static std::vector<TChunk> Decode(const std::string& file, const char* key = kPrefsKey)
    {
        TEncryption cipher(key);
        std::vector<TChunk> chunks;
        for (size_t at = 0; at < file.size();) {
            if (file.size() - at < 8) {
                chunks.push_back({});
                break;
            }
            const uint8_t* header = reinterpret_cast<const uint8_t*>(file.data() + at);
            const size_t length = header[4] | header[5] << 8 | header[6] << 16 | size_t(header[7]) << 24;
            std::string payload = file.substr(at + 8, length);
            TChunk chunk{file.substr(at, 4), payload};
            if (chunk.tag != "USER") {
                std::string plain(payload.size(), '\0');
                cipher.Decrypt(payload.data(), int(payload.size()), plain.data(), int(plain.size()), false);
                chunk.plain = plain.substr(0, size_t(cipher.GetLastLength()));
            }
            chunks.push_back(chunk);
            at += 8 + length;
        }
        return chunks;
    }
};

// The hiscore document and its file "user:hiscore.dat": the body is the
// document enciphered with the store's cipher, followed by an 8-byte trailer
// that is the body's checksum (a little-endian u32) enciphered on its own.
// The program only reads the file; whatever writes it must follow this.
#pragma once

#include "core/base/TString.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TEncryption;
class TXmlNode;

struct THiscoreRow {
    int rank = 0;
    int score = 0;
    TString name;
    TString gameData;
    TString serverData;
    TString version;
    bool valid = true;
    bool submitted = false;
    TString guid;
};

struct THiscoreTable {
    TString name;
    std::vector<THiscoreRow> rows;
};

struct THiscoreMedal {
    TString medalName;
    TString type;
    TString mode;
    TString gameData;
    bool submitted = false;
};

// A player's account on the hiscore server. The password is never logged.
struct THiscoreUser {
    TString player;
    TString name;
    TString password;
};

// By name; a second entry of the same name replaces the first.
using THiscoreTables = std::map<TString, THiscoreTable>;
using THiscoreMedals = std::map<TString, std::vector<THiscoreMedal>>;
using THiscoreUsers = std::map<TString, THiscoreUser>;

// The checksum's fixed start value, the same for the reader and any writer.
constexpr uint32_t kHiscoreChecksumSeed = 0x5A17C0DEu;
// The seed, with each byte i XORed in shifted left by 8 * (i mod 4) bits.
uint32_t HiscoreChecksum(const uint8_t* bytes, size_t length);

// Reads and deciphers the file into the document's text (up to its first
// zero byte). False, with nothing read, for a missing file or one of 8 bytes
// or fewer; false with a log line when the checksum does not match.
bool ReadHiscoreFile(const TString& path, TEncryption& cipher, std::string* document);

// The document's top-level "user", "score" and "medals" elements.
void ReadHiscoreUsers(const TXmlNode& document, THiscoreUsers* users);
void ReadHiscoreScores(const TXmlNode& document, THiscoreTables* tables);
void ReadHiscoreMedals(const TXmlNode& document, THiscoreMedals* medals);

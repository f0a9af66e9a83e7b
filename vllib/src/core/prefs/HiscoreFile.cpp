// Reading the hiscore file and its document.
#include "core/prefs/HiscoreFile.h"

#include "core/base/DebugLog.h"
#include "core/prefs/TEncryption.h"
#include "core/files/TFile.h"
#include "core/xml/TXmlNode.h"

#include <cstdlib>
#include <cstring>

namespace {

// Loads a hiscore file and turns its document into users, score tables and medals. The file is an
// enciphered body followed by an 8-byte enciphered trailer that holds the checksum of the body.
// ReadHiscoreFile checks and deciphers it into text, and the three readers below each walk the
// children of a parsed node and pick out the elements they know.
constexpr long kTrailerSize = 8;
// Far beyond any real score list; a larger file is not read into memory.
constexpr long kLargestFile = 16 * 1024 * 1024;

// The deciphered bytes, or empty.
std::vector<uint8_t> Decipher(TEncryption& cipher, const uint8_t* bytes, long length)
{
    std::vector<uint8_t> plain(size_t(length) + kTrailerSize);
    if (cipher.Decrypt(bytes, int(length), plain.data(), int(plain.size()), false) != 0)
        return {};
    // The buffer was allocated larger than the data, so it is cut to the length the cipher reports
    // for this call; another call on the same cipher in between would change that length.
    plain.resize(size_t(cipher.GetLastLength()));
    return plain;
}

uint32_t ReadLittleEndian(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

bool IsSubmitted(const TXmlNode& node)
{
    // Text that does not start with a number reads as 0 and so counts as not submitted.
    return std::atoi(node.GetAttribute("submit").CStr()) > 0;
}

THiscoreRow ReadRow(const TXmlNode& row)
{
    THiscoreRow result;
    result.rank = std::atoi(row.GetAttribute("rank").CStr());
    result.score = std::atoi(row.GetAttribute("score").CStr());
    result.submitted = IsSubmitted(row);
    result.guid = row.GetAttribute("guid");
    result.name = row.GetAttribute("name");
    result.gameData = row.GetAttribute("gameData");
    result.serverData = row.GetAttribute("serverData");
    result.version = row.GetAttribute("version");
    return result;
}

THiscoreMedal ReadMedal(const TXmlNode& medal)
{
    THiscoreMedal result;
    result.medalName = medal.GetAttribute("medalname");
    result.type = medal.GetAttribute("type");
    result.mode = medal.GetAttribute("mode");
    result.gameData = medal.GetAttribute("gameData");
    result.submitted = IsSubmitted(medal);
    return result;
}

}  // namespace

// Folds the bytes into the seed with XOR, byte i going to the 8-bit lane i % 4, lowest first. The
// bytes 1, 2, 3, 4, 5 contribute 0x04030204, since 5 meets 1 in the lowest lane. The result
// depends on position only modulo 4.
uint32_t HiscoreChecksum(const uint8_t* bytes, size_t length)
{
    uint32_t sum = kHiscoreChecksumSeed;
    for (size_t i = 0; i < length; ++i)
        sum ^= uint32_t(bytes[i]) << (8 * (i % 4));
    return sum;
}

bool ReadHiscoreFile(const TString& path, TEncryption& cipher, std::string* document)
{
    // Clearing first means that each failing return leaves an empty document.
    document->clear();
    TFile file;
    if (!file.Open(path, kFileReadBinary))
        return false;
    const long size = file.Length();
    // At least one body byte must precede the trailer, which also keeps bodySize positive.
    if (size <= kTrailerSize)
        return false;
    // The limit also keeps the later cast of the length to int lossless.
    if (size > kLargestFile) {
        DebugLog("HiScores: %s is too large to be a score list, ignored", path.CStr());
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (file.Read(bytes.data(), size) != size)
        return false;
    const long bodySize = size - kTrailerSize;
    // The sum covers the body as stored, still enciphered, so it is taken from the raw bytes and
    // not from the deciphered text.
    const uint32_t checksum = HiscoreChecksum(bytes.data(), size_t(bodySize));
    std::vector<uint8_t> body = Decipher(cipher, bytes.data(), bodySize);
    std::vector<uint8_t> trailer = Decipher(cipher, bytes.data() + bodySize, kTrailerSize);
    // A trailer that failed to decipher comes back empty, and the size test keeps the four-byte
    // read inside the vector.
    if (trailer.size() < 4 || ReadLittleEndian(trailer.data()) != checksum) {
        DebugLog("HiScores: Checksum did not match! Ignoring saved score data.");
        return false;
    }
    // The text ends at the first zero byte, or at the end of the body when there is none.
    const void* zero = std::memchr(body.data(), 0, body.size());
    const size_t length = zero ? size_t(static_cast<const uint8_t*>(zero) - body.data()) : body.size();
    document->assign(reinterpret_cast<const char*>(body.data()), length);
    return true;
}

void ReadHiscoreUsers(const TXmlNode& document, THiscoreUsers* users)
{
    for (size_t i = 0; i < document.ChildCount(); ++i) {
        const TXmlNode& node = *document.ChildAt(i);
        if (node.GetName() != "user")
            continue;
        // Entries are keyed by player, so a later element with the same player replaces the
        // earlier one.
        THiscoreUser user{node.GetAttribute("player"), node.GetAttribute("name"), node.GetAttribute("pass")};
        (*users)[user.player] = user;
    }
}

void ReadHiscoreScores(const TXmlNode& document, THiscoreTables* tables)
{
    for (size_t i = 0; i < document.ChildCount(); ++i) {
        const TXmlNode& node = *document.ChildAt(i);
        if (node.GetName() != "score")
            continue;
        THiscoreTable table{node.GetAttribute("name"), {}};
        for (size_t r = 0; r < node.ChildCount(); ++r)
            if (node.ChildAt(r)->GetName() == "row")
                table.rows.push_back(ReadRow(*node.ChildAt(r)));
        // A score element without rows stores nothing and leaves an entry already held under that
        // name as it was.
        if (!table.rows.empty())
            (*tables)[table.name] = table;
    }
}

void ReadHiscoreMedals(const TXmlNode& document, THiscoreMedals* medals)
{
    for (size_t i = 0; i < document.ChildCount(); ++i) {
        const TXmlNode& node = *document.ChildAt(i);
        const TString user = node.GetAttribute("user");
        if (node.GetName() != "medals" || user.IsEmpty())
            continue;
        // Unlike score tables, an empty medal list is stored too, replacing what the user had
        // before.
        std::vector<THiscoreMedal> list;
        for (size_t m = 0; m < node.ChildCount(); ++m)
            if (node.ChildAt(m)->GetName() == "medal")
                list.push_back(ReadMedal(*node.ChildAt(m)));
        (*medals)[user] = list;
    }
}

/*
 * Checks the block cipher from the inside out: its starting tables, single blocks, whole buffers
 * with their padding, and the big-endian word helpers. Expected values come from published vectors
 * or from nettle, so the cipher is not judged by its own output alone. Keyed prepares a cipher,
 * EncryptRawBlock takes 8 bytes through it as two words, and DecryptBuffer turns the returned
 * buffer into Bytes for comparison. A key has to be set before data is enciphered; only the tests
 * of refused arguments go without one. The random generators have fixed seeds, so a failing round
 * can be repeated.
 */
#include "core/prefs/Blowfish.h"

#include "core/prefs/NettleOracle.h"

#include "BlowfishInitialTables.h"

#include <gtest/gtest.h>

namespace {

// All three fields are hexadecimal text, two digits to a byte. Plain and cipher have 16 digits,
// one 8-byte block, while the key has 2 to 48 digits, 1 to 24 bytes.
struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Eric Young's published Blowfish test vectors: the ECB table, then one
// plaintext under the prefixes of one key (1 to 24 bytes).
const Vector kPublishedVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
    {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
    {"F0E1", "FEDCBA9876543210", "E91D21C1D961A6D6"},
    {"F0E1D2", "FEDCBA9876543210", "E9C2B70A1BC65CF3"},
    {"F0E1D2C3", "FEDCBA9876543210", "BE1E639408640F05"},
    {"F0E1D2C3B4", "FEDCBA9876543210", "B39E44481BDB1E6E"},
    {"F0E1D2C3B4A5", "FEDCBA9876543210", "9457AA83B1928C0D"},
    {"F0E1D2C3B4A596", "FEDCBA9876543210", "8BB77032F960629D"},
    {"F0E1D2C3B4A59687", "FEDCBA9876543210", "E87A244E2CC85E82"},
    {"F0E1D2C3B4A5968778", "FEDCBA9876543210", "15750E7A4F4EC577"},
    {"F0E1D2C3B4A596877869", "FEDCBA9876543210", "122BA70B3AB64AE0"},
    {"F0E1D2C3B4A5968778695A", "FEDCBA9876543210", "3A833C9AFFC537F6"},
    {"F0E1D2C3B4A5968778695A4B", "FEDCBA9876543210", "9409DA87A90F6BF2"},
    {"F0E1D2C3B4A5968778695A4B3C", "FEDCBA9876543210", "884F80625060B8B4"},
    {"F0E1D2C3B4A5968778695A4B3C2D", "FEDCBA9876543210", "1F85031C19E11968"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E", "FEDCBA9876543210", "79D9373A714CA34F"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", "93142887EE3BE15C"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F00", "FEDCBA9876543210", "03429E838CE2D14B"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011", "FEDCBA9876543210", "A4299E27469FF67B"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F001122", "FEDCBA9876543210", "AFD5AED1C1BC96A8"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F00112233", "FEDCBA9876543210", "10851C0E3858DA9F"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344", "FEDCBA9876543210", "E6F51ED79B9DB21F"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F001122334455", "FEDCBA9876543210", "64A6E14AFD36B46F"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F00112233445566", "FEDCBA9876543210", "80C7D7D45A5479AD"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
};

// The key goes in with its byte count, not as terminated text, so zero bytes within a key count
// towards its length.
TBlowfish Keyed(const Bytes& key)
{
    TBlowfish cipher;
    cipher.SetKey(key.data(), int(key.size()));
    return cipher;
}

// Enciphers one raw block, no padding.
Bytes EncryptRawBlock(const TBlowfish& cipher, const Bytes& block)
{
    // The first four bytes form the left word, most significant first: 01 23 45 67 becomes
    // 0x01234567. EncryptBlock then replaces both words in place, and they are written back in the
    // same order.
    uint32_t left = ReadBigEndian32(block.data());
    uint32_t right = ReadBigEndian32(block.data() + 4);
    cipher.EncryptBlock(left, right);
    Bytes out(8);
    WriteBigEndian32(out.data(), left);
    WriteBigEndian32(out.data() + 4, right);
    return out;
}

// A null result and an empty plaintext both come back as empty Bytes. A test that must tell a
// refusal from an empty text has to call the cipher's own method.
Bytes DecryptBuffer(const TBlowfish& cipher, const Bytes& data)
{
    int length = -1;
    std::unique_ptr<uint8_t[]> plain = cipher.DecryptBuffer(data.data(), int(data.size()), length);
    return plain ? Bytes(plain.get(), plain.get() + length) : Bytes();
}

}  // namespace

TEST(BlowfishTables, AreTheHexadecimalDigitsOfPi)
{
    // The first and last entries of the 18-word P table and of the four 256-word S tables are
    // compared, which shows a table that is shifted or cut short. The entries between them take
    // part in the vector tests through the key schedule.
    EXPECT_EQ(kBlowfishInitialP[0], 0x243F6A88u);
    EXPECT_EQ(kBlowfishInitialP[17], 0x8979FB1Bu);
    EXPECT_EQ(kBlowfishInitialS[0][0], 0xD1310BA6u);
    EXPECT_EQ(kBlowfishInitialS[3][255], 0x3AC372E6u);
}

TEST(BlowfishBlock, MatchesPublishedVectors)
{
    for (const Vector& vector : kPublishedVectors) {
        SCOPED_TRACE(vector.key);
        TBlowfish cipher = Keyed(FromHex(vector.key));
        Bytes plain = FromHex(vector.plain);
        EXPECT_EQ(EncryptRawBlock(cipher, plain), FromHex(vector.cipher));

        // Deciphering starts from the published cipher text, not from the block enciphered above,
        // so the two directions are checked independently of each other.
        Bytes enciphered = FromHex(vector.cipher);
        uint32_t left = ReadBigEndian32(enciphered.data());
        uint32_t right = ReadBigEndian32(enciphered.data() + 4);
        cipher.DecryptBlock(left, right);
        EXPECT_EQ(left, ReadBigEndian32(plain.data()));
        EXPECT_EQ(right, ReadBigEndian32(plain.data() + 4));
    }
}

// The key schedule overwrites the tables it works on. A second SetKey must therefore begin from
// fresh copies; mixing the new key into the old schedule would give a different block from the
// published one.
TEST(BlowfishBlock, ReKeyingStartsFromTheInitialTables)
{
    TBlowfish cipher = Keyed(FromHex("FEDCBA9876543210"));
    Bytes key = FromHex("0000000000000000");
    cipher.SetKey(key.data(), int(key.size()));
    EXPECT_EQ(EncryptRawBlock(cipher, FromHex("0000000000000000")), FromHex("4EF997456198DD78"));
}

TEST(BlowfishBlock, AgreesWithNettleOverRandomKeysAndBlocks)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        // Key lengths run from 1 to 56 bytes, the 448-bit limit of Blowfish. The data is 1 to 8
        // whole blocks, because nettle's call takes only multiples of 8 bytes.
        Bytes key = RandomBytes(random, 1 + random() % 56);
        Bytes data = RandomBytes(random, 8 * (1 + random() % 8));
        TBlowfish cipher = Keyed(key);
        Bytes expected = NettleEncryptEcb(key, data);
        // In codebook mode no block depends on its neighbours, so nettle's single call over all
        // the data can be compared with one raw block at a time.
        for (size_t offset = 0; offset < data.size(); offset += 8) {
            Bytes block(data.begin() + offset, data.begin() + offset + 8);
            ASSERT_EQ(EncryptRawBlock(cipher, block), Bytes(expected.begin() + offset, expected.begin() + offset + 8))
                << "round " << round;
        }
    }
}

TEST(BlowfishBuffer, PadsWithTheCountAndMatchesNettle)
{
    std::mt19937 random(7);
    Bytes key = RandomBytes(random, 9);
    TBlowfish cipher = Keyed(key);
    const struct {
        int length;
        int enciphered;
    } cases[] = {{0, 8}, {1, 8}, {7, 8}, {8, 16}, {9, 16}, {15, 16}, {16, 24}, {100, 104}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.length);
        Bytes plain = RandomBytes(random, size_t(item.length));
        int length = -1;
        // For length 0 the vector's data pointer may be null, and the call must still return one
        // block of padding.
        std::unique_ptr<uint8_t[]> out = cipher.EncryptBuffer(plain.data(), item.length, length);
        // This has to stop the test on failure, since the next lines read that many bytes from the
        // buffer.
        ASSERT_EQ(length, item.enciphered);
        EXPECT_EQ(Bytes(out.get(), out.get() + length), NettleEncryptEcb(key, WithCountPad(plain)));
        EXPECT_EQ(DecryptBuffer(cipher, Bytes(out.get(), out.get() + length)), plain);
    }
}

TEST(BlowfishBuffer, LastDecipheredByteDecidesTheLength)
{
    TBlowfish cipher = Keyed(FromHex("0123456789ABCDEF"));
    // The count is read as a signed byte and subtracted from the 8 bytes of data. 0x01 keeps 7;
    // 0x09 gives -1 and 0x7F, which is 127, gives -119, both below zero. 0x80 is -128 and gives
    // 136, more than there is, so nothing is kept either.
    const struct {
        uint8_t lastByte;
        size_t kept;
    } cases[] = {
        {0x00, 8},  // a count of 0 keeps the whole block
        {0x01, 7}, {0x08, 0},
        {0x09, 0},  // more than the data: empty
        {0x7F, 0}, {0x80, 0}, {0xFF, 0},  // negative counts: empty
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(int(item.lastByte));
        Bytes plain = {'a', 'b', 'c', 'd', 'e', 'f', 'g', item.lastByte};
        // The raw block carries no padding of its own, so the chosen last byte is the one read as
        // the count. EncryptBuffer would append a pad and hide it. The bytes before the count are
        // not compared with it: 0x08 after "abcdefg" is still accepted.
        Bytes kept = DecryptBuffer(cipher, EncryptRawBlock(cipher, plain));
        EXPECT_EQ(kept, Bytes(plain.begin(), plain.begin() + item.kept));
    }
}

TEST(BlowfishBuffer, RefusesLengthsOutOfRange)
{
    TBlowfish cipher;
    // One byte stands for the whole input, so a length must be refused before any data is read.
    uint8_t byte = 0;
    for (int length : {-1, -8, TBlowfish::kMaxBufferLength + 1}) {
        int outLength = 99;
        EXPECT_EQ(cipher.EncryptBuffer(&byte, length, outLength), nullptr);
        EXPECT_EQ(outLength, 0);
        // Set again so that the zero left by EncryptBuffer cannot pass for one written by
        // DecryptBuffer.
        outLength = 99;
        EXPECT_EQ(cipher.DecryptBuffer(&byte, length, outLength), nullptr);
        EXPECT_EQ(outLength, 0);
    }
    int outLength = 99;
    EXPECT_EQ(cipher.EncryptBuffer(nullptr, 4, outLength), nullptr);
    // Deciphering null with length 0 gives null, whereas enciphering zero bytes gives a block of
    // padding.
    EXPECT_EQ(cipher.DecryptBuffer(nullptr, 0, outLength), nullptr);
    EXPECT_EQ(outLength, 0);
}

TEST(BlowfishBuffer, ShortInputIsZeroFilledAndCountedFromItsLastByte)
{
    // Input that is no multiple of 8 deciphers as if zero-filled; the count
    // is the deciphered byte at the input's own last position.
    Bytes key = FromHex("0123456789ABCDEF");
    TBlowfish cipher = Keyed(key);
    std::mt19937 random(3);
    int nonEmpty = 0;
    for (int round = 0; round < 2000; ++round) {
        Bytes data = RandomBytes(random, 1 + random() % 23);
        Bytes filled = data;
        // Rounds up to whole blocks, as nettle needs: 13 bytes become (13 + 7) / 8 * 8 = 16, and
        // 16 stay 16.
        filled.resize((data.size() + 7) / 8 * 8, 0);
        Bytes plain = NettleDecryptEcb(key, filled);
        // For 13 bytes of input the count is plain[12], not the last byte of the filled block. A
        // count of 3 keeps 10 bytes and 0 keeps all 13; -1 would ask for 14, so the result is
        // empty.
        const int count = int8_t(plain[data.size() - 1]);
        const int length = int(data.size()) - count;
        Bytes expected;
        if (length >= 0 && length <= int(data.size()))
            expected.assign(plain.begin(), plain.begin() + length);
        ASSERT_EQ(DecryptBuffer(cipher, data), expected) << "round " << round;
        // Adds 1 for each round that keeps something. A random byte is a usable count in at most
        // 23 of 256 cases, so many rounds expect an empty result; the check after the loop makes
        // sure that real bytes were compared too.
        nonEmpty += !expected.empty();
    }
    EXPECT_GT(nonEmpty, 0);
}

// Each direction is held against a written-out constant, because a reader and a writer sharing the
// same wrong byte order would still undo each other.
TEST(BlowfishWords, AreBigEndian)
{
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0xFE};
    EXPECT_EQ(ReadBigEndian32(bytes), 0x010203FEu);
    uint8_t out[4] = {};
    WriteBigEndian32(out, 0xA1B2C3D4u);
    EXPECT_EQ(Bytes(out, out + 4), FromHex("A1B2C3D4"));
}

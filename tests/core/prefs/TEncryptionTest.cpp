/*
 * Checks the layer that turns a key text into a Blowfish key and enciphers or deciphers into the
 * caller's buffer, as raw bytes or as Base64 text. Most tests go through SizeThenWrite, which
 * follows the two-call protocol: a call without output returns the size needed, and a call with
 * enough room writes, returns 0 and sets GetLastLength. The remaining tests call the cipher
 * directly where a refusal, an empty result or a short buffer must be told apart. KeyBytesOf
 * rebuilds the binary key so that nettle can confirm the enciphered bytes.
 */
#include "core/prefs/TEncryption.h"

#include "core/prefs/Base64.h"
#include "core/base/DebugLog.h"

#include "support/TempFolder.h"

#include "core/prefs/NettleOracle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char kKey[] = "kvrnoqtaMELD";

// Runs one call the way the stores do: ask for the size, then write.
Bytes SizeThenWrite(TEncryption& cipher, const Bytes& input, bool encrypt, bool base64)
{
    // Both calls share this lambda, so the size asked for and the bytes written belong to the same
    // input, direction and form.
    auto call = [&](void* out, int size) {
        return encrypt ? cipher.Encrypt(input.data(), int(input.size()), out, size, base64)
                       : cipher.Decrypt(input.data(), int(input.size()), out, size, base64);
    };
    const int needed = call(nullptr, 0);
    // An empty result (0) and a refusal (-1) both end here as empty Bytes.
    if (needed <= 0)
        return {};
    Bytes out(static_cast<size_t>(needed));
    EXPECT_EQ(call(out.data(), needed), 0);
    EXPECT_EQ(cipher.GetLastLength(), needed);
    return out;
}

Bytes Encrypt(TEncryption& cipher, const Bytes& input, bool base64)
{
    return SizeThenWrite(cipher, input, true, base64);
}

Bytes Decrypt(TEncryption& cipher, const Bytes& input, bool base64)
{
    return SizeThenWrite(cipher, input, false, base64);
}

Bytes AsBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The Base64 text without its terminating zero byte.
Bytes WithoutTerminator(Bytes text)
{
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.back(), 0);
    text.pop_back();
    return text;
}

// The cipher key is the derived text decoded from Base64: 12 characters of 6 bits make 72 bits, or
// 9 bytes.
Bytes KeyBytesOf(const char* keyText)
{
    Bytes key(9);
    Base64Decode(key.data(), TEncryption::DeriveKeyText(keyText).CStr(), 12);
    return key;
}

}  // namespace

TEST(TEncryption, NeededSizes)
{
    TEncryption cipher(kKey);
    const struct {
        int length, binary, base64;
    } cases[] = {{0, 8, 13}, {5, 8, 13}, {7, 8, 13}, {8, 16, 25}, {9, 16, 25}, {16, 24, 33}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.length);
        Bytes input(size_t(item.length), 'x');
        EXPECT_EQ(cipher.Encrypt(input.data(), item.length, nullptr, 0, false), item.binary);
        EXPECT_EQ(cipher.Encrypt(input.data(), item.length, nullptr, 0, true), item.base64);
    }
}

TEST(TEncryption, TooSmallOutputIsLeftAloneAndReportsTheSize)
{
    TEncryption cipher(kKey);
    const Bytes input = AsBytes("hello");
    // The filler is not zero, so a string length of 12 shows that the terminator was written in
    // the thirteenth place.
    Bytes out(13, 0xAA);
    ASSERT_EQ(cipher.Encrypt(input.data(), 5, out.data(), 13, true), 0);
    EXPECT_EQ(cipher.GetLastLength(), 13);
    EXPECT_EQ(std::strlen(reinterpret_cast<char*>(out.data())), 12u);

    // Twelve bytes would hold the text but not its terminator, so the call returns 13 and writes
    // nothing, not even a part.
    Bytes small(12, 0xAA);
    EXPECT_EQ(cipher.Encrypt(input.data(), 5, small.data(), 12, true), 13);
    EXPECT_EQ(cipher.Encrypt(input.data(), 5, small.data(), 7, false), 8);
    EXPECT_EQ(small, Bytes(12, 0xAA));
    EXPECT_EQ(cipher.GetLastLength(), 13);  // only writing calls change it
}

TEST(TEncryption, MatchesBlowfishOfTheDerivedKeyWithCountPad)
{
    TEncryption cipher(kKey);
    std::mt19937 random(5);
    for (int length : {0, 1, 7, 8, 9, 31, 64}) {
        SCOPED_TRACE(length);
        Bytes plain = RandomBytes(random, size_t(length));
        EXPECT_EQ(Encrypt(cipher, plain, false), NettleEncryptEcb(KeyBytesOf(kKey), WithCountPad(plain)));
    }
}

TEST(TEncryption, RoundTripsInBothForms)
{
    TEncryption cipher(kKey);
    std::mt19937 random(9);
    for (int length : {0, 1, 5, 7, 8, 9, 16, 100, 1000}) {
        SCOPED_TRACE(length);
        Bytes plain = RandomBytes(random, size_t(length));
        EXPECT_EQ(Decrypt(cipher, Encrypt(cipher, plain, false), false), plain);
        // Decrypt is given an explicit length, so a terminator left in place would be read as one
        // more Base64 character.
        Bytes text = WithoutTerminator(Encrypt(cipher, plain, true));
        EXPECT_EQ(Decrypt(cipher, text, true), plain);
    }
}

TEST(TEncryption, EmptyResultReturnsZeroWithOrWithoutOutput)
{
    TEncryption cipher(kKey);
    Bytes enciphered = Encrypt(cipher, {}, false);
    ASSERT_EQ(enciphered.size(), 8u);
    // The 8 bytes are nothing but padding. A return of 0 here means that there is nothing to
    // fetch, so even a call without output counts as finished and sets the last length to 0.
    EXPECT_EQ(cipher.Decrypt(enciphered.data(), 8, nullptr, 0, false), 0);
    EXPECT_EQ(cipher.GetLastLength(), 0);
    EXPECT_EQ(cipher.Decrypt(nullptr, 0, nullptr, 0, true), 0);
}

TEST(TEncryption, BadArgumentsAreRefusedNotReportedAsWritten)
{
    TEncryption cipher(kKey);
    uint8_t buffer[32] = {};
    // A successful call first sets the last length to 8; the refusals that follow must leave that
    // value alone.
    ASSERT_EQ(cipher.Encrypt(buffer, 3, buffer + 8, 24, false), 0);
    EXPECT_EQ(cipher.Encrypt(nullptr, 3, buffer, 32, false), -1);
    EXPECT_EQ(cipher.Encrypt(buffer, -1, buffer, 32, true), -1);
    EXPECT_EQ(cipher.Decrypt(buffer, -5, buffer, 32, false), -1);
    EXPECT_EQ(cipher.Decrypt(nullptr, 8, buffer, 32, true), -1);
    EXPECT_EQ(cipher.GetLastLength(), 8);
}

TEST(TEncryption, OnlyTheFirstNineKeyCharactersCount)
{
    const TString padded = TEncryption::DeriveKeyText("");
    ASSERT_EQ(padded.Length(), 12);
    const struct {
        const char* keyText;
        std::string derived;
    } cases[] = {
        {"abcdefghi", "abcdefghi"},
        {"abcdefghiXYZ", "abcdefghi"},
        {"abcdefghiXYZW0123", "abcdefghi"},
        {"abc", "abc" + std::string(padded.CStr(), 6)},  // short texts are filled from the pad text
        {"", std::string(padded.CStr(), 9)},
    };
    // The last three characters of the derived text are the same for every key text, which is why
    // a tenth character changes nothing.
    const std::string suffix(padded.CStr() + 9);
    for (const auto& item : cases) {
        SCOPED_TRACE(item.keyText);
        EXPECT_STREQ(TEncryption::DeriveKeyText(item.keyText).CStr(), (item.derived + suffix).c_str());
    }
}

TEST(TEncryption, KeyTextsSharingNineCharactersEncipherAlike)
{
    const Bytes plain = AsBytes("same nine");
    TEncryption nine("abcdefghi");
    const Bytes expected = Encrypt(nine, plain, false);
    for (const char* keyText : {"abcdefghiXYZ", "abcdefghi+/+", "abcdefghiXYZW0123"}) {
        TEncryption other(keyText);
        EXPECT_EQ(Encrypt(other, plain, false), expected) << keyText;
    }
    TEncryption different("abcdefghj");
    EXPECT_NE(Encrypt(different, plain, false), expected);

    TEncryption empty("");
    // The first nine characters of this text are already the pad characters, so deriving from it
    // again leads to the same key as the empty text.
    TEncryption padText(TEncryption::DeriveKeyText(""));
    EXPECT_EQ(Encrypt(empty, plain, false), Encrypt(padText, plain, false));
}

TEST(TEncryption, PadTextAndSuffixAreBase64)
{
    // A character outside the alphabet would make key bits collide.
    const TString text = TEncryption::DeriveKeyText("");
    uint8_t key[9];
    ASSERT_EQ(Base64Decode(key, text.CStr(), 12), 9);
    char again[12];
    // The decoder accepts foreign characters, so decoding alone proves little. Encoding again
    // does: "!!!!" decodes to three 0xFF bytes, which encode as "////".
    ASSERT_EQ(Base64Encode(again, key, 9), 12);
    EXPECT_EQ(std::string(again, 12), text.CStr());
}

TEST(TEncryption, DecryptStringStopsAtTheFirstZeroByte)
{
    TEncryption cipher(kKey);
    const struct {
        std::string plain;
        const char* expected;
    } cases[] = {
        {"cheat code", "cheat code"},
        {std::string("ab\0cd", 5), "ab"},
        {std::string("xyz\0", 4), "xyz"},
        {"", ""},
        {"exactly8", "exactly8"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.expected);
        Bytes text = WithoutTerminator(Encrypt(cipher, AsBytes(item.plain), true));
        // The terminator has been removed, so the string is built with an explicit length.
        EXPECT_STREQ(cipher.DecryptString(TString(reinterpret_cast<const char*>(text.data()), unsigned(text.size())))
                         .CStr(),
                     item.expected);
    }
}

TEST(TEncryption, WrongKeyOrDamagedTextDoesNotGiveThePlainText)
{
    TEncryption writer(kKey);
    TEncryption reader("otherKeyText");
    const Bytes plain = AsBytes("a preference value of some length");
    Bytes text = WithoutTerminator(Encrypt(writer, plain, true));
    EXPECT_NE(Decrypt(reader, text, true), plain);
    // The damage lies in the first enciphered block. Decoding does not fail; the first eight plain
    // bytes come out changed, and the later blocks do not depend on them.
    text[3] = '*';
    EXPECT_NE(Decrypt(writer, text, true), plain);
}

TEST(TEncryption, RefusalIsLoggedAndTheKeyNeverIs)
{
    TempFolder folder;
    ConfigureDebugLog(folder.Path().c_str());
    {
        TEncryption cipher(kKey);
        uint8_t buffer[16] = {};
        cipher.Encrypt(buffer, -2, buffer, 16, false);
        cipher.DecryptString("garbage text");
        TEncryption empty("");
    }
    ConfigureDebugLog(nullptr);
    const std::string log = folder.Read("logfile.txt");
    EXPECT_NE(log.find("refused a buffer of -2 bytes"), std::string::npos);
    // The key is looked for as given, as the nine characters that count, and as the derived text.
    const std::string secrets[] = {kKey, std::string(kKey, 9), TEncryption::DeriveKeyText(kKey).CStr()};
    for (const std::string& secret : secrets)
        EXPECT_EQ(log.find(secret), std::string::npos);
}

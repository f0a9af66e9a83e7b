#include "core/prefs/Base64.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Encode(const std::string& data)
{
    std::string text(size_t(Base64EncodedLength(int(data.size()))), '?');
    const int written = Base64Encode(text.data(), reinterpret_cast<const uint8_t*>(data.data()), int(data.size()));
    EXPECT_EQ(written, int(text.size()));
    return text;
}

// The decoded bytes as written (3 per group) and the count the decoder gives.
struct Decoded {
    std::string bytes;
    int count;
};

Decoded Decode(const std::string& text)
{
    std::string out(size_t(Base64DecodedLength(int(text.size()))), '?');
    const int count = Base64Decode(reinterpret_cast<uint8_t*>(out.data()), text.data(), int(text.size()));
    return {out, count};
}

}  // namespace

TEST(Base64, EncodesAndDecodesTheRfc4648Vectors)
{
    const struct {
        const char* data;
        const char* text;
    } vectors[] = {{"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                   {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& vector : vectors) {
        SCOPED_TRACE(vector.data);
        EXPECT_EQ(Encode(vector.data), vector.text);
        Decoded decoded = Decode(vector.text);
        EXPECT_EQ(decoded.count, int(std::string(vector.data).size()));
        EXPECT_EQ(decoded.bytes.substr(0, size_t(decoded.count)), vector.data);
    }
}

TEST(Base64, EncodesEveryByteValue)
{
    EXPECT_EQ(Encode(std::string(1, '\0')), "AA==");
    EXPECT_EQ(Encode(std::string("\xFB\xFF\xBF", 3)), "+/+/");
    std::mt19937 random(11);
    for (int length = 0; length <= 48; ++length) {
        std::string data;
        for (int i = 0; i < length; ++i)
            data += char(random());
        Decoded decoded = Decode(Encode(data));
        ASSERT_EQ(decoded.count, length);
        EXPECT_EQ(decoded.bytes.substr(0, size_t(length)), data);
    }
}

TEST(Base64, Lengths)
{
    const struct {
        int n, encoded, decoded;
    } cases[] = {{0, 0, 0}, {1, 4, 3}, {2, 4, 3}, {3, 4, 3}, {4, 8, 3}, {5, 8, 6}, {8, 12, 6}, {12, 16, 9}, {-1, 0, 0}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.n);
        EXPECT_EQ(Base64EncodedLength(item.n), item.encoded);
        EXPECT_EQ(Base64DecodedLength(item.n), item.decoded);
    }
    // Sizes that would not fit an int are refused rather than wrapped.
    EXPECT_EQ(Base64EncodedLength(INT_MAX), 0);
    EXPECT_GT(Base64DecodedLength(INT_MAX), 0);
}

TEST(Base64, DecodingRejectsNothing)
{
    const struct {
        std::string text;
        std::string bytes;  // all that is written, 3 per group
        int count;
    } cases[] = {
        {"Zg", std::string("f\0\0", 3), 1},    // a short group reads as filled with "="
        {"Zm9", "fo@", 2},  // the spare bits of "9" stay in the third byte
        {"Zm9vY", std::string("foo`\0\0", 6), 4},
        {"!!!!", "\xFF\xFF\xFF", 3},           // foreign bytes have the value 255
        {std::string("\0AAA", 4), std::string("\xFC\0\0", 3), 3},
        {"====", std::string(3, '\0'), 1},     // "=" has the value 64
        {"AA=A", std::string(3, '\0'), 3},     // only the last two places shorten the count
        {"Zg==Zg==", std::string("f\0\0f\0\0", 6), 2},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.text);
        Decoded decoded = Decode(item.text);
        EXPECT_EQ(decoded.bytes, item.bytes);
        EXPECT_EQ(decoded.count, item.count);
    }
}

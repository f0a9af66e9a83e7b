/*
 * Pins down what callers of TString and its UTF-8 helpers may rely on: copies share one buffer
 * until either is changed, and capacity, comparison, searching, building, formatting and number
 * parsing follow fixed rules at their edges. The tests build their strings locally and share no
 * state, so they can run in any order. Several loops over tables stream the row into the failure
 * message, since a bare mismatch would not tell which row failed.
 */
#include "core/base/TString.h"

#include <gtest/gtest.h>

#include <string>

TEST(TStringSharing, CopiesShareUntilOneChanges)
{
    TString a("XYZ");
    TString b = a;
    EXPECT_EQ(a.RefCount(), 2);
    b.ToLower();
    EXPECT_STREQ(a.CStr(), "XYZ");
    EXPECT_STREQ(b.CStr(), "xyz");
    EXPECT_EQ(a.RefCount(), 1);
    EXPECT_EQ(b.RefCount(), 1);
}

TEST(TStringSharing, EveryMutationCopiesASharedBuffer)
{
    using Mutation = void (*)(TString&);
    // Lambdas without captures convert to plain function pointers, so one array can hold them all.
    // A new mutating method of TString needs a row here, or a forgotten detach from the shared
    // buffer goes unnoticed.
    const Mutation mutations[] = {
        [](TString& s) { s += TString("!"); },
        [](TString& s) { s += '!'; },
        [](TString& s) { s.Append("!", 1); },
        [](TString& s) { s.WriteAt(0, "!", 1, true); },
        [](TString& s) { s.Replace("b", "!"); },
        [](TString& s) { s.Erase(0, 1); },
    };
    for (Mutation mutate : mutations) {
        TString original("abc");
        TString copy = original;
        mutate(copy);
        EXPECT_STREQ(original.CStr(), "abc");
        // Without this check a mutation that did nothing would pass the one above. The std::string
        // makes the comparison look at the text, not at two pointers.
        EXPECT_NE(std::string(copy.CStr()), "abc");
    }
}

TEST(TStringSharing, CapacityFollowsHowTheStringWasMade)
{
    // Capacity counts the terminator: "hello" needs 5 + 1 = 6 bytes, and an empty literal needs 1.
    EXPECT_EQ(TString("hello").Capacity(), 6);
    EXPECT_EQ(TString("").Capacity(), 1);
    EXPECT_EQ(TString(static_cast<const char*>(nullptr)).Capacity(), 16);
    // Given an explicit length, the capacity is at least 16: 3 + 1 = 4 is raised to 16, while 20 +
    // 1 = 21 is kept.
    EXPECT_EQ(TString("abc", 3).Capacity(), 16);
    EXPECT_EQ(TString(std::string(40, 'x').c_str(), 20).Capacity(), 21);
    EXPECT_EQ((TString("ab") + TString("cd")).Capacity(), 16);
    EXPECT_EQ(TString("0123456789abcdef").Mid(0, 16).Capacity(), 17);
}

TEST(TStringCompare, EmptyFormsAndOrder)
{
    TString null;
    TString empty("");
    EXPECT_EQ(null.Compare(empty), 0);
    EXPECT_TRUE(null == empty);
    EXPECT_LT(null.Compare("a"), 0);
    EXPECT_GT(TString("a").Compare(null), 0);
    EXPECT_LT(TString("B").Compare("a"), 0);  // byte order without a collation module
    // Read as signed, 0xC3 would be -61 and sort before 'z' (122); unsigned it is 195 and sorts
    // after it.
    EXPECT_GT(TString("\xC3\xA9").Compare("z"), 0);  // bytes compare unsigned
}

struct FindCase {
    const char* text;
    const char* needle;
    int flags;
    int start;
    int expected;
};

TEST(TStringSearch, FindTable)
{
    // Forward searches may start at the length, 4 here, and find nothing. An empty needle matches
    // right at the start position, and a needle longer than the text gives -1.
    const FindCase cases[] = {
        {"abzb", "b", TString::kBackwards, 0, 3},
        {"abzb", "b", TString::kBackwards, 1, 1},
        {"abzb", "b", 0, 4, -1},
        {"abzb", "zb", 0, 0, 2},
        {"abzb", "ZB", TString::kIgnoreCase, 0, 2},
        {"abzb", "ZB", 0, 0, -1},
        {"abzb", "", 0, 1, 1},
        {"ab", "abc", 0, 0, -1},
        {"", "a", 0, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TString(c.text).Find(c.needle, c.flags, c.start), c.expected)
            << c.text << " / " << c.needle << " flags " << c.flags << " start " << c.start;
}

TEST(TStringSearch, FindCharAndSets)
{
    TString xyz("xyz");
    EXPECT_EQ(xyz.FindChar('Z', TString::kIgnoreCase, 0), 2);
    EXPECT_EQ(xyz.FindChar('Z', 0, 0), -1);
    EXPECT_EQ(xyz.FindChar('x', 0, 5), -1);
    EXPECT_EQ(TString("abzb").FindChar('b', TString::kBackwards, 1), 1);
    EXPECT_EQ(TString("path/to\\x").FindFirstOf("/\\"), 4);
    // No match gives the length, not -1 as Find does. The 4 here means nothing was found, while
    // the 4 above is the index of the slash, so callers must compare the result with the length.
    EXPECT_EQ(TString("path").FindFirstOf("/\\"), 4);
    EXPECT_EQ(TString("   x").FindFirstNotOf(" "), 3);
    EXPECT_EQ(TString().FindFirstOf("a"), 0);
}

TEST(TStringBuild, MidAndErase)
{
    TString hello("hello");
    EXPECT_STREQ(hello.Mid(1, -1).CStr(), "ello");
    EXPECT_STREQ(hello.Mid(9, 2).CStr(), "");
    EXPECT_STREQ(hello.Mid(3, 10).CStr(), "lo");
    EXPECT_STREQ(hello.Mid(1, 0).CStr(), "");

    // All three copies share hello's buffer, so a wrong detach in one Erase would also show up in
    // the others.
    TString a = hello, b = hello, c = hello;
    a.Erase(1, 2);
    // A count of -1 erases up to the end; a start past the end, 7 of 5 below, changes nothing.
    b.Erase(2, -1);
    c.Erase(7, 1);
    EXPECT_STREQ(a.CStr(), "hlo");
    EXPECT_STREQ(b.CStr(), "he");
    EXPECT_STREQ(c.CStr(), "hello");
}

TEST(TStringBuild, ReplaceResumesAfterTheInsertedText)
{
    TString lines("x y z");
    lines.Replace(" ", "\n", TString::kEveryOccurrence);
    EXPECT_STREQ(lines.CStr(), "x\ny\nz");

    TString halves("aaaa");
    // The first "aa" becomes "a" and the search goes on behind it, at index 1, where the next "aa"
    // becomes "a". Searching again from 0 would shrink the text to a single "a".
    halves.Replace("aa", "a", TString::kEveryOccurrence);
    EXPECT_STREQ(halves.CStr(), "aa");

    TString path("a\\b\\c");
    path.Replace("\\", "/", TString::kEveryOccurrence);
    EXPECT_STREQ(path.CStr(), "a/b/c");

    TString first("a-b-c");
    first.Replace("-", "+++");
    EXPECT_STREQ(first.CStr(), "a+++b-c");

    TString insert("abc");
    insert.Replace("", "X", 0, 1);
    EXPECT_STREQ(insert.CStr(), "aXbc");

    TString ends("abc");  // an empty needle with every occurrence still ends
    ends.Replace("", "X", TString::kEveryOccurrence);
    EXPECT_STREQ(ends.CStr(), "Xabc");

    TString none;
    none.Replace("a", "b", TString::kEveryOccurrence);
    EXPECT_STREQ(none.CStr(), "");
}

TEST(TStringBuild, FormatAroundTheStackBuffer)
{
    // The lengths straddle 4096 bytes: 4095 characters and the terminator fill it exactly, 4096
    // characters need one byte more.
    for (int length : {0, 5, 4095, 4096, 5000}) {
        std::string expected(size_t(length), 'q');
        TString formatted = TString::Format("%s", expected.c_str());
        EXPECT_EQ(formatted.Length(), length);
        EXPECT_EQ(std::string(formatted.CStr()), expected);
    }
    EXPECT_STREQ(TString::Format("%d items", 3).CStr(), "3 items");
    TString s;
    s.Printf("%s-%02d", "a", 7);
    EXPECT_STREQ(s.CStr(), "a-07");
}

TEST(TStringBuild, ConcatenationAndRepeat)
{
    TString a("ab");
    // Source and target are the same buffer, so growing it must not lose the text still to be
    // copied.
    a += a;
    EXPECT_STREQ(a.CStr(), "abab");
    EXPECT_STREQ((TString("x") + 'y').CStr(), "xy");
    EXPECT_STREQ(StrRepeat(3, '-').CStr(), "---");
    EXPECT_STREQ(StrRepeat(0, '-').CStr(), "");
    TString bytes;
    bytes.Append("ab\0cd", 5);
    // The comparison stops at the first zero byte, so it says nothing about the bytes appended
    // behind it.
    EXPECT_STREQ(bytes.CStr(), "ab");
}

TEST(TStringBuild, WriteAtGrowsByDoubling)
{
    TString ab("ab");
    // An offset of -1 appends; the result is the end of the written text, 2 + 2 = 4.
    EXPECT_EQ(ab.WriteAt(-1, "xy", 2, true), 4);
    EXPECT_STREQ(ab.CStr(), "abxy");

    TString full;
    full.Reserve(16);
    full.WriteAt(0, "012345678901234", 15, true);
    EXPECT_EQ(full.Capacity(), 16);
    // 15 characters and the terminator filled the 16 bytes; three more need 19, so the capacity
    // doubles to 32.
    full.WriteAt(-1, "abc", 3, true);
    EXPECT_EQ(full.Capacity(), 32);
    EXPECT_STREQ(full.CStr(), "012345678901234abc");

    TString unterminated("abcdef");
    unterminated.WriteAt(1, "XY", 2, false);
    EXPECT_STREQ(unterminated.CStr(), "aXYdef");
}

TEST(TStringNumbers, ToIntAndToFloat)
{
    // Parsing stops at the first character that does not fit, and values out of range are clamped
    // to the limits of int. The smallest int is written as a subtraction because 2147483648 itself
    // is no int.
    struct { const char* text; int value; } ints[] = {
        {"12abc", 12}, {"xyz", 0}, {"", 0}, {"  -42", -42}, {"+7", 7},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"0x10", 0},
    };
    for (const auto& c : ints)
        EXPECT_EQ(TString(c.text).ToInt(), c.value) << c.text;

    // An exponent without digits is dropped, and the infinity, NaN and hexadecimal forms that
    // strtof accepts count as no number.
    struct { const char* text; float value; } floats[] = {
        {"2.5e1x", 25.0f}, {" -0.5", -0.5f}, {".5", 0.5f}, {"3e", 3.0f},
        {"inf", 0.0f}, {"nan", 0.0f}, {"0x1p3", 0.0f}, {"", 0.0f},
    };
    for (const auto& c : floats)
        EXPECT_FLOAT_EQ(TString(c.text).ToFloat(), c.value) << c.text;
}

TEST(TStringUtf8, EncodeTable)
{
    struct { uint32_t cp; const char* bytes; } cases[] = {
        {0x41, "A"}, {0xE9, "\xC3\xA9"}, {0x20AC, "\xE2\x82\xAC"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"}, {0xFEFF, ""}, {0xFFFE, ""}, {0xFFFF, ""}, {0x110000, ""},
    };
    for (const auto& c : cases) {
        char out[4] = {};
        int count = Utf8Encode(c.cp, out);
        // Utf8Encode adds no terminator and a four-byte sequence fills the array, so the count
        // must bound the string.
        EXPECT_EQ(std::string(out, size_t(count)), c.bytes) << std::hex << c.cp;
        EXPECT_STREQ(TString::FromCodePoint(c.cp).CStr(), c.bytes);
    }
}

TEST(TStringUtf8, DecodeTable)
{
    // A broken sequence decodes to 0 but still has a length above 0, so a loop stepping by that
    // length moves on. Only the end of the text has length 0.
    struct { const char* bytes; uint32_t cp; int length; } cases[] = {
        {"\xC3\xA9", 0xE9, 2}, {"\xC3\x41", 0, 2}, {"\x80", 0, 1}, {"", 0, 0},
        {"A", 0x41, 1}, {"\xE2\x82\xAC", 0x20AC, 3}, {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8Decode(c.bytes), c.cp) << c.bytes;
        EXPECT_EQ(Utf8SequenceLength(c.bytes), c.length);
    }
}

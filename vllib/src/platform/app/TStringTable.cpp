// Loading SpreadsheetML string files and expanding their texts.
#include "platform/app/TStringTable.h"

#include "core/base/DebugLog.h"
#include "core/files/TFile.h"
#include "core/xml/XmlEscape.h"
#include "core/xml/Zxml.h"
#include "platform/app/Settings.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Larger string files are refused rather than read whole into memory.
constexpr long kMaxStringFileSize = long(kZxmlMaxTextSize);
// This must equal the number of argument parameters of GetString: it sizes the array built there
// and bounds the numbers that InsertArgumentNumber accepts.
constexpr int kArgumentCount = 5;

// A cell: the text between the first '>' after "<Data" and the next '<'.
struct TCell {
    // Both pointers lead into the caller's buffer, so a cell is usable only while that buffer
    // lives unchanged.
    const char* begin = nullptr;
    const char* end = nullptr;  // the '<' after the text, or the terminator
};

// The first cell at or after from and before rowEnd (null: to the end).
bool FindCell(const char* from, const char* rowEnd, TCell* cell)
{
    const char* data = std::strstr(from, "<Data");
    // The search runs on to the end of the text, so a hit at or past rowEnd belongs to the next
    // row. Without this test a row with only a label would take the next row's label as its text.
    if (!data || (rowEnd && data >= rowEnd))
        return false;
    const char* close = std::strchr(data, '>');
    if (!close)
        return false;
    cell->begin = close + 1;
    const char* next = std::strchr(cell->begin, '<');
    cell->end = next ? next : cell->begin + std::strlen(cell->begin);
    return true;
}

TString CellText(const TCell& cell)
{
    // Unescaping works in this copy, so the file's buffer that AddRows is still scanning stays as
    // it was.
    std::string bytes(cell.begin, size_t(cell.end - cell.begin));
    int length = int(bytes.size());
    XmlUnescape(bytes.data(), &length, nullptr);
    // The text ends at the unescaped length or at an earlier zero byte, whichever comes first.
    return TString(bytes.c_str(), unsigned(strnlen(bytes.c_str(), size_t(length))));
}

// Leaves the bytes with a terminating zero, which the string searches in AddRows rely on. False
// means only that the file did not open; one that is too large gives an empty text and true.
bool ReadWholeFile(const TString& path, std::vector<char>* bytes)
{
    TFile file;
    if (!file.Open(path, kFileReadBinary))
        return false;
    long length = file.Length();
    if (length > kMaxStringFileSize) {
        DebugLog("String file %s is larger than %ld bytes; not read", path.CStr(), kMaxStringFileSize);
        length = 0;
    }
    bytes->assign(size_t(length) + 1, 0);
    // Shrinks to the bytes really read plus the terminator, in case the read came up short.
    bytes->resize(size_t(file.Read(bytes->data(), length)) + 1);
    bytes->back() = 0;
    return true;
}

const char kDigits[] = "0123456789";

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// "Hello" becomes "xxxxx": one x per character, blanks kept.
TString TestModeText(const TString& text)
{
    TString result;
    for (const char* p = text.CStr(); *p;) {
        int step = Utf8SequenceLength(p);
        // A sequence cut off by the end of the text is shortened to the bytes that are there, so
        // that p cannot step over the terminator.
        for (int i = 1; i < step; ++i)
            if (!p[i]) { step = i; break; }
        result += *p == ' ' ? ' ' : 'x';
        p += step;
    }
    return result;
}

}  // namespace

bool TStringTable::Load(const TString& path)
{
    // The old texts go before the file is opened, so a failed load leaves the table empty.
    mTexts.clear();
    return LoadFile(path);
}

bool TStringTable::LoadFile(const TString& path)
{
    std::vector<char> bytes;
    if (!ReadWholeFile(path, &bytes))
        return false;
    if (IsZxml(bytes.data(), bytes.size() - 1)) {
        std::vector<char> text;
        // A file that opened but does not inflate adds no rows and still counts as loaded.
        if (!InflateZxml(bytes.data(), bytes.size() - 1, &text))
            return true;
        // Inflated text needs a terminator of its own before AddRows searches it.
        text.push_back(0);
        bytes.swap(text);
    }
    AddRows(bytes.data());
    return true;
}

void TStringTable::AddRows(const char* text)
{
    for (const char* row = std::strstr(text, "<Row"); row;) {
        // Null for the last row, which lets FindCell search to the end of the text.
        const char* nextRow = std::strstr(row + 1, "<Row");
        TCell label;
        if (FindCell(row + 1, nextRow, &label)) {
            // The text cell is looked for past the "</" that closes the label.
            const char* after = label.end;
            for (int i = 0; i < 2 && *after; ++i)
                ++after;
            TCell value;
            // A row without a text cell stores an empty text, so its label is found later and does
            // not count as missing. A repeated label replaces the earlier text.
            mTexts[CellText(label)] = FindCell(after, nextRow, &value) ? CellText(value) : TString();
        }
        row = nextRow;
    }
}

TString TStringTable::GetString(const TString& label, const TString& arg1, const TString& arg2,
                                const TString& arg3, const TString& arg4, const TString& arg5) const
{
    const TString args[kArgumentCount] = {arg1, arg2, arg3, arg4, arg5};
    TString result;
    if (!Expand(label, args, &result)) {
        DebugLog(" ##### : Missing string for label '%s'", label.CStr());
        return kMissingString;
    }
    return IsEnabled("stringtest") ? TestModeText(result) : result;
}

// Appends to the result as it goes, so after a failure the result may hold part of the text;
// GetString then drops it.
bool TStringTable::Expand(const TString& label, const TString* args, TString* result) const
{
    auto found = mTexts.find(label);
    if (found == mTexts.end())
        return false;
    const TString& text = found->second;
    const int length = text.Length();
    for (int i = 0; i < length;) {
        if (text.GetAt(i) != '%') {
            *result += text.GetAt(i++);
            continue;
        }
        // "%1".."%5": the digits right after the '%' are the argument number.
        // Texts write it closed ("%1%") or open ("%1!"); a single '%' right
        // after the digits closes the escape, while "%%" there is a percent sign.
        if (IsDigit(text.GetAt(i + 1))) {
            int end = text.FindFirstNotOf(kDigits, i + 1);
            if (!InsertArgumentNumber(text.Mid(i + 1, end - i - 1), args, result))
                return false;
            // In "%1%" end is 2 and no '%' follows, so i moves to 3. In "%1%%" end is 2 as well,
            // but the second '%' keeps the escape open, and the next pass turns "%%" into a
            // percent sign.
            bool closed = text.GetAt(end) == '%' && text.GetAt(end + 1) != '%';
            i = closed ? end + 1 : end;
            continue;
        }
        int close = text.FindChar('%', 0, i + 1);
        TString body;
        if (close < 0) {
            DebugLog("Non-matched percent (%%) escape found in string %s, '%s'", label.CStr(), text.CStr());
            // For "100%" the body is empty, which gives a plain percent sign below. Other
            // remainders are looked up as a label, and the whole text fails when there is none.
            body = text.Mid(i + 1);
            ++i;  // the rest is copied as plain text after the escape
        } else {
            body = text.Mid(i + 1, close - i - 1);
            i = close + 1;
        }
        if (body.IsEmpty())
            *result += '%';
        else if (!InsertLabel(body, result))
            return false;
    }
    return true;
}

bool TStringTable::InsertArgumentNumber(const TString& digits, const TString* args, TString* result) const
{
    // All adjoining digits count as one number, so "%12" asks for argument 12 and is refused
    // rather than read as argument 1 and a "2". "%0" is refused too.
    int number = digits.Length() <= 9 ? digits.ToInt() : 0;  // longer numbers are out of range anyway
    return number >= 1 && number <= kArgumentCount && InsertArgument(args[number - 1], result);
}

// Only an argument that starts with '%' is special; "50%" goes in as it stands.
bool TStringTable::InsertArgument(const TString& argument, TString* result) const
{
    if (argument.GetAt(0) != '%') {
        *result += argument;
        return true;
    }
    if (argument == "%%") {
        *result += '%';
        return true;
    }
    int length = argument.Length();
    // "%OK%" has length 4, so the two characters from index 1 give the label "OK". A lone "%" or
    // an unclosed "%OK" fails the whole text.
    if (length >= 3 && argument.GetAt(length - 1) == '%')
        return InsertLabel(argument.Mid(1, length - 2), result);
    return false;
}

// The text goes in without being expanded itself, so labels that name each other cannot recurse.
bool TStringTable::InsertLabel(const TString& label, TString* result) const
{
    auto found = mTexts.find(label);
    if (found == mTexts.end())
        return false;
    *result += found->second;
    return true;
}

void TStringTable::GetFlashStrings(std::vector<TString>* labels) const
{
    // The caller's list may already hold labels; comparing sizes tells whether this call added
    // some, and only if not is the second form tried.
    size_t before = labels->size();
    for (const auto& [label, text] : mTexts)
        if (label.Mid(0, 6) == "FLASH_")
            labels->push_back(label);
    if (labels->size() != before)
        return;
    for (const auto& [label, text] : mTexts) {
        int first = 0;
        int second = 0;
        // One number is enough, so "flash3" passes as well as "flash12_7"; whatever follows the
        // match is ignored.
        if (std::sscanf(label.CStr(), "flash%2d_%2d", &first, &second) >= 1)
            labels->push_back(label);
    }
}

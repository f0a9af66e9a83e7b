// TString: shared buffers, copy before write, searching, formatting and UTF-8.
#include "core/base/TString.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Implements a string whose copies share one counted buffer until one of them is changed. Methods
// that edit in place call CopyBeforeWrite first and then enlarge the buffer through GrowTo or
// Reserve, both of which can replace mRep, so a text pointer taken earlier must be fetched again.
// The length is not stored but found with strlen, so a zero byte ends the text. A null mRep is a
// valid empty string, which readers meet through CStr and Length.
constexpr int kMinCapacity = 16;
constexpr int kStackFormatSize = 4096;

char FoldAscii(char c)
{
    // Bytes outside A to Z pass unchanged, which leaves multi-byte UTF-8 sequences intact and
    // keeps the result independent of the locale.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool IsBlank(char c)
{
    // The range from tab to carriage return also covers newline, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

// ---- reps ----------------------------------------------------------------

// The bookkeeping and the text in one block: one allocation a string.
TStringRep* TString::NewRep(int capacity)
{
    // The text starts right behind the bookkeeping, so one delete frees both. Capacity counts the
    // terminator and must be at least 1, because text[0] is written at once.
    auto* rep = new (::operator new(sizeof(TStringRep) + size_t(capacity))) TStringRep;
    rep->text = reinterpret_cast<char*>(rep + 1);
    rep->text[0] = 0;
    rep->refCount = 1;
    rep->capacity = capacity;
    return rep;
}

void TString::Release()
{
    if (mRep && --mRep->refCount == 0) {
        // Placement new built the rep in raw memory, so it is destroyed by hand and the block
        // returned with the matching operator delete.
        mRep->~TStringRep();
        ::operator delete(mRep);
    }
    mRep = nullptr;
}

void TString::CopyBeforeWrite()
{
    if (!mRep || mRep->refCount <= 1)
        return;
    // The copy is sized to the text, not to the old capacity, so room reserved earlier is lost
    // when a shared string is edited.
    int length = int(std::strlen(mRep->text));
    TStringRep* copy = NewRep(length + 1);
    std::memcpy(copy->text, mRep->text, length + 1);
    // Other owners remain, as the count was above 1, so a plain decrement is enough and nothing
    // has to be freed.
    --mRep->refCount;
    mRep = copy;
}

// Grows an unshared rep to at least size bytes (at least 16), keeping the text.
void TString::GrowTo(int size)
{
    if (!mRep || mRep->capacity < size)
        Reserve(size);
}

// ---- construction ----------------------------------------------------------

TString::TString(const char* text)
{
    if (!text) {
        mRep = NewRep(kMinCapacity);
        return;
    }
    int length = int(std::strlen(text));
    mRep = NewRep(length + 1);
    std::memcpy(mRep->text, text, length + 1);
}

TString::TString(const char* bytes, unsigned count)
{
    mRep = NewRep(std::max(int(count) + 1, kMinCapacity));
    if (count)
        std::memcpy(mRep->text, bytes, count);
    // The bytes need no terminator of their own. If they contain a zero, Length stops there
    // although all were copied.
    mRep->text[count] = 0;
}

TString::TString(const TString& other) : mRep(other.mRep)
{
    if (mRep)
        ++mRep->refCount;
}

TString::~TString()
{
    Release();
}

TString& TString::operator=(const TString& other)
{
    if (this == &other || mRep == other.mRep)
        return *this;
    TStringRep* rep = other.mRep;
    // The new rep is counted before the old one is released, so it cannot be freed in between.
    if (rep)
        ++rep->refCount;
    Release();
    mRep = rep;
    return *this;
}

TString& TString::operator=(TString&& other) noexcept
{
    if (this != &other) {
        Release();
        mRep = other.mRep;
        // The count moves along with the pointer, leaving the source null, which is a valid empty
        // string.
        other.mRep = nullptr;
    }
    return *this;
}

TString& TString::operator=(const char* text)
{
    // The temporary copies the text before the old buffer is released, so text may point into this
    // same string.
    return *this = TString(text);
}

// ---- reading ---------------------------------------------------------------

int TString::Length() const
{
    return mRep ? int(std::strlen(mRep->text)) : 0;
}

const char* TString::CStr() const
{
    return mRep ? mRep->text : "";
}

char TString::GetAt(int index) const
{
    return (index >= 0 && index < Length()) ? mRep->text[index] : 0;
}

int TString::ToInt() const
{
    const char* p = CStr();
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long value = 0;
    for (; IsDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        // One above INT_MAX is kept because "-2147483648" needs that magnitude; without a minus
        // sign the final clamp brings it down to INT_MAX.
        if (value > INT_MAX + 1LL)
            value = INT_MAX + 1LL;  // clamped below; keeps the product small
    }
    if (negative)
        value = -value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

float TString::ToFloat() const
{
    // Only a plain decimal number is read: no hexadecimal, "inf" or "nan".
    const char* start = CStr();
    while (IsBlank(*start))
        ++start;
    const char* p = start;
    if (*p == '+' || *p == '-')
        ++p;
    int mantissaDigits = 0;
    for (; IsDigit(*p); ++p)
        ++mantissaDigits;
    if (*p == '.')
        for (++p; IsDigit(*p); ++p)
            ++mantissaDigits;
    if (mantissaDigits == 0)
        return 0.0f;
    if (*p == 'e' || *p == 'E') {
        // The exponent is taken only if a digit follows, so "2e" and "2e+" both read as 2.
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (IsDigit(*e)) {
            while (IsDigit(*e))
                ++e;
            p = e;
        }
    }
    // strtod is given just the checked characters, so it cannot read on into whatever follows the
    // number.
    TString number(start, unsigned(p - start));
    return float(std::strtod(number.CStr(), nullptr));
}

// ---- comparison ------------------------------------------------------------

int TString::Compare(const TString& other) const
{
    if (mRep == other.mRep)
        return 0;
    // The reps differ at this point, so at most one is null and the other can be read. A null rep
    // equals an allocated empty text.
    if (!mRep)
        return other.mRep->text[0] ? -1 : 0;
    if (!other.mRep)
        return mRep->text[0] ? 1 : 0;
    return CollateCompare(mRep->text, other.mRep->text);
}

// ---- searching -------------------------------------------------------------

int TString::FindChar(char ch, int flags, int start) const
{
    int length = Length();
    if (start < 0 || start >= length)
        return -1;
    const bool ignoreCase = flags & kIgnoreCase;
    const char wanted = ignoreCase ? FoldAscii(ch) : ch;
    auto matches = [&](int i) {
        char c = mRep->text[i];
        return (ignoreCase ? FoldAscii(c) : c) == wanted;
    };
    if (flags & kBackwards) {
        // Backwards, start counts from the end: in a text of 6 characters start 0 begins at index
        // 5 and start 1 at index 4. The result is still an index from the front.
        for (int i = length - 1 - start; i >= 0; --i)
            if (matches(i))
                return i;
    } else {
        for (int i = start; i < length; ++i)
            if (matches(i))
                return i;
    }
    return -1;
}

bool TString::MatchesAt(int index, const TString& needle, bool ignoreCase) const
{
    const char* hay = mRep->text + index;
    const char* pin = needle.CStr();
    // No length check is needed: if the text ends first, its terminator differs from the needle's
    // character and the loop stops there.
    for (; *pin; ++hay, ++pin) {
        char a = ignoreCase ? FoldAscii(*hay) : *hay;
        char b = ignoreCase ? FoldAscii(*pin) : *pin;
        if (a != b)
            return false;
    }
    return true;
}

int TString::Find(TString needle, int flags, int start) const
{
    int length = Length();
    if (start < 0 || start >= length)
        return -1;
    // The last index at which the needle still fits. An empty needle fits everywhere, so it
    // matches at the first position tried, though an empty text has already given -1 above.
    int last = length - needle.Length();
    if (last < 0)
        return -1;
    const bool ignoreCase = flags & kIgnoreCase;
    if (flags & kBackwards) {
        // Start moves the first candidate back from the last fitting index: for "ab" in "abab",
        // start 0 begins at 2 and finds it there, while start 1 begins at 1 and finds index 0.
        for (int i = last - start; i >= 0; --i)
            if (MatchesAt(i, needle, ignoreCase))
                return i;
    } else {
        for (int i = start; i <= last; ++i)
            if (MatchesAt(i, needle, ignoreCase))
                return i;
    }
    return -1;
}

int TString::FindFirstOf(const TString& set, int start) const
{
    int length = Length();
    // Unlike Find, "nothing found" is the length rather than -1, so the result can serve directly
    // as the end of a token.
    if (start < 0 || start >= length)
        return length;
    return start + int(std::strcspn(mRep->text + start, set.CStr()));
}

int TString::FindFirstNotOf(const TString& set, int start) const
{
    int length = Length();
    if (start < 0 || start >= length)
        return length;
    return start + int(std::strspn(mRep->text + start, set.CStr()));
}

// ---- building --------------------------------------------------------------

TString TString::Mid(int start, int count) const
{
    int length = Length();
    if (start < 0 || start >= length || count == 0)
        return TString();
    // A negative count means the rest of the text, and a count that is too large is cut to it.
    if (count < 0 || count > length - start)
        count = length - start;
    return TString(mRep->text + start, unsigned(count));
}

TString TString::operator+(const TString& other) const
{
    int a = Length();
    int b = other.Length();
    TStringRep* rep = NewRep(std::max(a + b + 1, kMinCapacity));
    std::memcpy(rep->text, CStr(), a);
    // b + 1 takes the terminator along; for a null other, CStr supplies an empty text with one.
    std::memcpy(rep->text + a, other.CStr(), b + 1);
    return TString(rep);
}

TString TString::operator+(char ch) const
{
    int a = Length();
    TStringRep* rep = NewRep(std::max(a + 2, kMinCapacity));
    std::memcpy(rep->text, CStr(), a);
    rep->text[a] = ch;
    rep->text[a + 1] = 0;
    return TString(rep);
}

TString TString::FromCodePoint(uint32_t codePoint)
{
    char bytes[4];
    int count = Utf8Encode(codePoint, bytes);
    // Code points that Utf8Encode turns down come back as an empty string.
    return count ? TString(bytes, unsigned(count)) : TString();
}

TString TString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    TString result = FormatV(format, args);
    va_end(args);
    return result;
}

TString TString::FormatV(const char* format, va_list args)
{
    char buffer[kStackFormatSize];
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy, and each path out has
    // to end that copy.
    va_copy(again, args);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    // vsnprintf returns the length without the terminator, so 4095 is the longest result that fits
    // the stack buffer.
    if (length >= 0 && length < kStackFormatSize) {
        va_end(again);
        return TString(buffer);
    }
    // A negative result is tried again as a pure count without a buffer; if that fails too, the
    // result is an empty string.
    if (length < 0) {
        va_list counting;
        va_copy(counting, again);
        length = std::vsnprintf(nullptr, 0, format, counting);
        va_end(counting);
        if (length < 0) {
            va_end(again);
            return TString();
        }
    }
    TString result;
    // Reserve gives the new string a rep of its own, which makes writing straight into its text
    // possible.
    result.Reserve(length + 1);
    std::vsnprintf(result.mRep->text, size_t(length) + 1, format, again);
    va_end(again);
    return result;
}

TString& TString::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    *this = FormatV(format, args);
    va_end(args);
    return *this;
}

TString StrRepeat(int count, char ch)
{
    if (count <= 0)
        return TString();
    TString result;
    // Reserving the full size up front means the appends below need not reallocate.
    result.Reserve(count + 1);
    for (int i = 0; i < count; ++i)
        result += ch;
    return result;
}

// ---- changing in place -----------------------------------------------------

void TString::ToLower()
{
    CopyBeforeWrite();
    if (!mRep)
        return;
    for (char* p = mRep->text; *p; ++p)
        *p = FoldAscii(*p);
}

TString& TString::operator+=(const TString& other)
{
    CopyBeforeWrite();
    int a = Length();
    int b = other.Length();
    // Appending nothing still continues when mRep is null, so the string ends up with a buffer.
    if (b == 0 && mRep)
        return *this;
    // Hold the other text alive: it may be this very string's buffer.
    TString keep(other);
    GrowTo(a + b + 1);
    // When a string is appended to itself and the capacity suffices, source and target are one
    // buffer and overlap at the terminator, hence memmove: "ab" copies three bytes from offset 0
    // to offset 2.
    std::memmove(mRep->text + a, keep.CStr(), b + 1);
    return *this;
}

TString& TString::operator+=(char ch)
{
    // A zero character makes an empty text here, so it adds nothing.
    char bytes[2] = {ch, 0};
    return *this += TString(bytes);
}

void TString::Append(const char* bytes, int count)
{
    *this += TString(bytes, unsigned(std::max(count, 0)));
}

int TString::WriteAt(int position, const char* bytes, int count, bool terminate)
{
    CopyBeforeWrite();
    if (position < 0)
        position = Length();
    int needed = position + count + 1;
    if (!mRep) {
        Reserve(needed);
    } else if (mRep->capacity < needed) {
        int capacity = mRep->capacity;
        // Doubling keeps repeated small appends from reallocating each time: with capacity 16 and
        // 40 bytes needed, it goes to 32 and then 64.
        while (capacity < needed)
            capacity *= 2;
        Reserve(capacity);
    }
    std::memmove(mRep->text + position, bytes, count);
    // Without terminate the text behind the written bytes survives: "XY" at 2 in "abcdef" gives
    // "abXYef", with terminate "abXY". Leave it off only for writes inside the existing text, or
    // the terminator is lost.
    if (terminate)
        mRep->text[position + count] = 0;
    return position + count;
}

TString& TString::Replace(TString needle, TString replacement, int flags, int start)
{
    // needle and replacement came by value and hold their own share of a rep, so passing this very
    // string is fine: the edit then happens in a fresh copy.
    CopyBeforeWrite();
    if (Length() == 0) {
        if (needle.Length() != 0)
            return *this;
        Reserve(std::max(replacement.Length(), kMinCapacity));
        return *this;
    }
    const int needleLength = needle.Length();
    const int replacementLength = replacement.Length();
    const int delta = replacementLength - needleLength;
    int position = start;
    for (;;) {
        int match = Find(needle, flags, position);
        if (match < 0)
            break;
        int length = Length();
        if (delta > 0)
            GrowTo(length + delta + 1);
        // Fetched after GrowTo, which may have moved the text.
        char* text = mRep->text;
        // The tail moves with its terminator before the replacement is written, or a longer
        // replacement would overwrite it. Replacing "X" by "YY" in "aXbX" moves three bytes from 2
        // to 3 and gives "aYYbX".
        if (delta != 0)
            std::memmove(text + match + replacementLength, text + match + needleLength,
                         length - match - needleLength + 1);
        std::memcpy(text + match, replacement.CStr(), replacementLength);
        // A forward search resumes behind the inserted text, so a replacement that contains the
        // needle is not replaced again.
        position = match + replacementLength;
        // An empty needle would match at every following position forever.
        if (!(flags & kEveryOccurrence) || needleLength == 0)
            break;
    }
    return *this;
}

void TString::Erase(int position, int count)
{
    CopyBeforeWrite();
    int length = Length();
    if (position < 0 || position >= length)
        return;
    // A negative count, or one that reaches the end, simply cuts the text at position.
    if (count < 0 || position + count >= length) {
        mRep->text[position] = 0;
        return;
    }
    // The + 1 carries the terminator: erasing 2 at 1 in "abcdef" moves four bytes and leaves
    // "adef".
    std::memmove(mRep->text + position, mRep->text + position + count, length - position - count + 1);
}

void TString::Reserve(int size)
{
    TStringRep* rep = NewRep(std::max(size, kMinCapacity));
    if (mRep) {
        int length = int(std::strlen(mRep->text));
        // A size below the present length cuts the text, leaving room for the terminator, though
        // the minimum of 16 still applies.
        int kept = std::min(length, rep->capacity - 1);
        std::memcpy(rep->text, mRep->text, kept);
        rep->text[kept] = 0;
    }
    // The old rep is let go only after its text was copied. Other owners keep it, so this string
    // is unshared afterwards.
    Release();
    mRep = rep;
}

// ---- UTF-8 -----------------------------------------------------------------

int Utf8SequenceLength(const char* p)
{
    auto lead = static_cast<unsigned char>(*p);
    if (lead == 0)
        return 0;
    // A stray continuation byte (0x80 to 0xBF) counts as one, so a loop over damaged text still
    // moves forward. Only the terminator gives 0.
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

int Utf8Encode(uint32_t cp, char* out)
{
    auto* o = reinterpret_cast<unsigned char*>(out);
    if (cp < 0x80) {
        o[0] = uint8_t(cp);
        return 1;
    }
    if (cp < 0x800) {
        o[0] = uint8_t(0xC0 | (cp >> 6));
        o[1] = uint8_t(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        // The byte order mark, its swapped form and U+FFFF are turned down with 0 bytes, while
        // surrogate values are encoded like other three-byte code points.
        if (cp == 0xFEFF || cp == 0xFFFE || cp == 0xFFFF)
            return 0;
        // U+20AC splits into 2, 2 and 0x2C, giving E2 82 AC.
        o[0] = uint8_t(0xE0 | (cp >> 12));
        o[1] = uint8_t(0x80 | ((cp >> 6) & 0x3F));
        o[2] = uint8_t(0x80 | (cp & 0x3F));
        return 3;
    }
    if (cp < 0x110000) {
        o[0] = uint8_t(0xF0 | (cp >> 18));
        o[1] = uint8_t(0x80 | ((cp >> 12) & 0x3F));
        o[2] = uint8_t(0x80 | ((cp >> 6) & 0x3F));
        o[3] = uint8_t(0x80 | (cp & 0x3F));
        return 4;
    }
    return 0;
}

uint32_t Utf8Decode(const char* p)
{
    // Each entry is the sum of the marker bits for that length, shifted as the loop shifts them;
    // for two bytes (0xC0 << 6) + 0x80 = 0x3080.
    static const uint32_t kOffsets[5] = {0, 0, 0x3080, 0xE2080, 0x3C82080};
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    int length = Utf8SequenceLength(p);
    if (length == 0 || (u[0] >= 0x80 && u[0] < 0xC0))
        return 0;
    uint32_t value = u[0];
    for (int i = 1; i < length; ++i) {
        // The terminator has no high bit, so a sequence cut short stops here before anything
        // behind the text is read. 0 therefore means either malformed input or the end.
        if (!(u[i] & 0x80))
            return 0;
        value = (value << 6) + u[i];
    }
    // Removing the markers in one step: E2 82 AC adds up to 0xE412C, and less 0xE2080 that is
    // 0x20AC.
    return value - kOffsets[length];
}

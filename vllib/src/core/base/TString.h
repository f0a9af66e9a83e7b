// TString: the engine's string value; copies share one buffer until one changes.
#pragma once

#include <cstdarg>
#include <cstdint>

// The shared buffer behind a TString. Owned jointly by the strings that point to it.
struct TStringRep {
    char* text;        // NUL-terminated, just after the rep in the same block
    int32_t refCount;  // strings sharing the rep
    int32_t capacity;  // bytes of text, terminator included
};

class TString {
public:
    // Search and replace flags.
    enum : int {
        kIgnoreCase = 1,       // ASCII letters compare without case
        kEveryOccurrence = 2,  // Replace: every match, not only the first
        kBackwards = 4,        // search from the end; start counts from the end
    };

    TString() = default;
    TString(const char* text);
    TString(const char* bytes, unsigned count);
    TString(const TString& other);
    TString(TString&& other) noexcept : mRep(other.mRep) { other.mRep = nullptr; }
    ~TString();

    TString& operator=(const TString& other);
    TString& operator=(TString&& other) noexcept;
    TString& operator=(const char* text);

    // Reading.
    int Length() const;
    const char* CStr() const;  // never null
    char GetAt(int index) const;
    bool IsEmpty() const { return Length() == 0; }
    int ToInt() const;
    float ToFloat() const;

    // Three-way comparison through the locale collation (else byte order),
    // reduced to -1, 0 or 1.
    int Compare(const TString& other) const;
    bool operator==(const TString& other) const { return Compare(other) == 0; }
    bool operator!=(const TString& other) const { return Compare(other) != 0; }
    bool operator<(const TString& other) const { return Compare(other) < 0; }

    // Searching: the index of a match, or -1.
    int FindChar(char ch, int flags = 0, int start = 0) const;
    int Find(TString needle, int flags = 0, int start = 0) const;
    int FindFirstOf(const TString& set, int start = 0) const;
    int FindFirstNotOf(const TString& set, int start = 0) const;

    // Building new strings.
    TString Mid(int start, int count = -1) const;
    TString operator+(const TString& other) const;
    TString operator+(char ch) const;
    static TString FromCodePoint(uint32_t codePoint);
    static TString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static TString FormatV(const char* format, va_list args);
    TString& Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Changing in place; a shared buffer is copied first.
    void ToLower();
    TString& operator+=(const TString& other);
    TString& operator+=(char ch);
    void Append(const char* bytes, int count);
    int WriteAt(int position, const char* bytes, int count, bool terminate);
    TString& Replace(TString needle, TString replacement, int flags = 0, int start = 0);
    void Erase(int position, int count = -1);
    void Reserve(int size);

    // The buffer's bookkeeping, for callers that tune growth and for tests.
    int Capacity() const { return mRep ? mRep->capacity : 0; }
    int RefCount() const { return mRep ? mRep->refCount : 0; }

private:
    explicit TString(TStringRep* rep) : mRep(rep) {}
    static TStringRep* NewRep(int capacity);
    void Release();
    void CopyBeforeWrite();
    void GrowTo(int size);
    bool MatchesAt(int index, const TString& needle, bool ignoreCase) const;

    TStringRep* mRep = nullptr;
};

// A string of count copies of one byte.
TString StrRepeat(int count, char ch);

// UTF-8 helpers.
int Utf8SequenceLength(const char* p);
int Utf8Encode(uint32_t codePoint, char* out);
uint32_t Utf8Decode(const char* p);

// Compares two texts through the locale collation module when one is loaded,
// else byte by byte; -1, 0 or 1.
int CollateCompare(const char* a, const char* b);

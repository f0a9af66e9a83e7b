// Splitting XML text into the dialect's words.
#include "core/xml/XmlToken.h"

#include "core/xml/XmlEscape.h"

#include <array>
#include <cstdint>

namespace {

// What each byte is to the word reader, looked up rather than compared: the
// reader goes over every byte of every document.
enum : uint8_t {
    kSpace = 1,      // white space
    kEndsWord = 2,   // ends an unquoted word: white space, "<", ">", "="
    kSequence = 4,   // leads a UTF-8 sequence of more than one byte
};

constexpr std::array<uint8_t, 256> kByteKinds = [] {
    std::array<uint8_t, 256> kinds{};
    for (unsigned char byte : {' ', '\t', '\n', '\v', '\f', '\r'})
        kinds[byte] = kSpace | kEndsWord;
    for (unsigned char byte : {'<', '>', '='})
        kinds[byte] = kEndsWord;
    for (size_t byte = 0xC0; byte < 256; ++byte)
        kinds[byte] = kSequence;
    return kinds;
}();

// Past the UTF-8 sequence that starts at p (never past the end).
const unsigned char* NextSequence(const unsigned char* p, const unsigned char* end)
{
    if (!(kByteKinds[*p] & kSequence))
        return p + 1;
    const unsigned lead = *p;
    const long more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    return end - p > more ? p + 1 + more : end;
}

}  // namespace

void XmlReadToken(TXmlSource& source, TXmlToken* token)
{
    token->text.clear();
    token->quoted = false;
    token->escaped = false;
    const unsigned char* p = source.next;
    const unsigned char* const end = source.end;
    while (p < end && (kByteKinds[*p] & kSpace))
        ++p;
    if (p == end) {
        source.next = p;
        return;
    }
    const int lead = *p;
    if (lead == '<' || lead == '>' || lead == '=') {
        token->text.assign(1, char(lead));
        source.next = p + 1;
        return;
    }
    const unsigned char* word = p;
    if (lead == '"') {
        token->quoted = true;
        word = ++p;
        while (p < end && *p != '"')
            p = NextSequence(p, end);
        token->text.assign(reinterpret_cast<const char*>(word), size_t(p - word));
        source.next = p < end ? p + 1 : p;
    } else {
        p = NextSequence(p, end);
        while (p < end && !(kByteKinds[*p] & kEndsWord))
            p = NextSequence(p, end);
        token->text.assign(reinterpret_cast<const char*>(word), size_t(p - word));
        // "br/>": the "/" is a word of its own.
        if (p < end && *p == '>' && token->text.size() > 1 && token->text.back() == '/') {
            --p;
            token->text.pop_back();
        }
        source.next = p;
    }
    if (token->text.find('&') == std::string::npos)
        return;
    int size = int(token->text.size());
    XmlUnescape(token->text.data(), &size, &token->escaped);
    token->text.resize(size_t(size));
}

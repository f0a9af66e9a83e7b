// Escaping and unescaping XML text byte by byte.
#include "core/xml/XmlEscape.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

// Turns bytes into the dialect's escapes and back, with one entity table serving both directions.
// Escaping copies runs of plain bytes whole and writes any other byte as its entity or, failing
// that, as a decimal reference. Unescaping walks the text once and writes the result over its own
// input, trying a reference and then an entity at each '&'. A zero byte is written as a reference,
// so escaped text holds none and survives the passage through a C string.
struct TEntity {
    const char* name;  // after the '&', with its ';'
    char character;
};

const TEntity kEntities[] = {
    {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''},
};

// A decimal reference at p ("&#..."): its byte, and how many bytes it spans.
bool DecodeReference(const char* p, int remaining, char* decoded, int* consumed)
{
    if (remaining < 3 || p[1] != '#')
        return false;
    const char* semicolon = static_cast<const char*>(std::memchr(p + 2, ';', size_t(remaining - 2)));
    if (!semicolon)
        return false;
    unsigned value = 0;
    // Taking the remainder at each digit keeps the value below 256 however many digits follow:
    // "&#321;" goes 3, 32, 321 % 256 = 65, the letter A. A non-digit ends the number, yet the
    // bytes up to the ';' are still consumed.
    for (const char* digit = p + 2; digit < semicolon && *digit >= '0' && *digit <= '9'; ++digit)
        value = (value * 10 + unsigned(*digit - '0')) % 256;
    *decoded = char(value);
    *consumed = int(semicolon - p) + 1;
    return true;
}

bool DecodeEntity(const char* p, int remaining, char* decoded, int* consumed)
{
    for (const TEntity& entity : kEntities) {
        int length = int(std::strlen(entity.name));
        if (remaining > length && std::memcmp(p + 1, entity.name, size_t(length)) == 0) {
            *decoded = entity.character;
            *consumed = length + 1;
            return true;
        }
    }
    return false;
}

}  // namespace

void AppendXmlReference(std::string* out, unsigned char byte)
{
    // Digits come out lowest first and are appended in reverse; a byte has at most three, and the
    // do loop gives 0 its one digit.
    char digits[4];
    int count = 0;
    do {
        digits[count++] = char('0' + byte % 10);
        byte /= 10;
    } while (byte > 0);
    out->append("&#", 2);
    while (count > 0)
        out->push_back(digits[--count]);
    out->push_back(';');
}

void AppendXmlEscaped(std::string* out, const char* bytes, size_t length)
{
    // Runs of bytes that stand for themselves are copied whole.
    static const auto plain = [] {
        std::array<bool, 256> table{};
        for (int byte = 32; byte < 128; ++byte)
            table[size_t(byte)] = true;
        for (const TEntity& entity : kEntities)
            table[static_cast<unsigned char>(entity.character)] = false;
        return table;
    }();
    size_t run = 0;
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (plain[byte])
            continue;
        out->append(bytes + run, i - run);
        run = i + 1;
        const TEntity* entity = nullptr;
        for (const TEntity& candidate : kEntities)
            if (candidate.character == char(byte))
                entity = &candidate;
        if (entity) {
            out->push_back('&');
            out->append(entity->name);
        } else {
            AppendXmlReference(out, byte);
        }
    }
    out->append(bytes + run, length - run);
}

TString XmlEscape(const char* bytes, int length)
{
    std::string out;
    out.reserve(size_t(length) * 2);
    AppendXmlEscaped(&out, bytes, size_t(std::max(length, 0)));
    return TString(out.c_str());
}

TString XmlEscape(const TString& text)
{
    return XmlEscape(text.CStr(), text.Length());
}

void XmlUnescape(char* text, int* length, bool* startedWithEscape)
{
    if (startedWithEscape)
        *startedWithEscape = false;
    int in = 0;
    int out = 0;
    while (in < *length) {
        char decoded = 0;
        int consumed = 0;
        int remaining = *length - in;
        if (text[in] == '&' && (DecodeReference(text + in, remaining, &decoded, &consumed) ||
                                DecodeEntity(text + in, remaining, &decoded, &consumed))) {
            if (in == 0 && startedWithEscape)
                *startedWithEscape = true;
            // An escape spans at least three bytes and yields one, so out never passes in and no
            // unread byte is overwritten. Decoded bytes are not looked at again: "&amp;lt;"
            // becomes "&lt;".
            text[out++] = decoded;
            in += consumed;
        } else {
            text[out++] = text[in++];
        }
    }
    // The terminator is written only when the text shrank; otherwise text[out] would lie past the
    // given length.
    if (out < *length)
        text[out] = 0;
    *length = out;
}

// Giving characters the outlines of others: a symbol font draws its
// symbols for plain letters (the wine classification's stars for "a" and
// "b").
#include "SourceFont.h"

#include <algorithm>

namespace {

// One code of a pair: a single code in the ranges' notation.
bool ParseOneCode(const std::string& text, uint32_t* code, std::string* error)
{
    // Reuses the range parser, so decimal and hexadecimal codes both work. "97" comes back as the
    // range 97 to 97 and passes, "97-99" is turned down.
    std::vector<TCodeRange> ranges;
    if (!ParseCodeRanges(text, &ranges, error))
        return false;
    if (ranges.size() != 1 || ranges[0].first != ranges[0].last) {
        *error = "'" + text + "' is not one character code";
        return false;
    }
    *code = ranges[0].first;
    return true;
}

}  // namespace

// In "97=48" the character 97 gets the outline of 48: the target stands left, the source right.
// Pairs before a faulty one stay in mappings when the result is false.
bool ParseCodeMap(const std::string& text, std::vector<TCodeMapping>* mappings, std::string* error)
{
    mappings->clear();
    size_t start = 0;
    // The bound includes text.size(), so an empty text or a trailing comma yields an empty pair,
    // which is rejected for its missing equals sign. For the last pair min turns npos into the
    // text's length, and start then moves past the end.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string pair = text.substr(start, comma - start);
        const size_t equals = pair.find('=');
        TCodeMapping mapping;
        if (equals == std::string::npos) {
            *error = "'" + pair + "' is no pair <code>=<code>";
            return false;
        }
        if (!ParseOneCode(pair.substr(0, equals), &mapping.code, error) ||
            !ParseOneCode(pair.substr(equals + 1), &mapping.from, error))
            return false;
        mappings->push_back(mapping);
        start = comma + 1;
    }
    return !mappings->empty();
}

// Needs the glyphs sorted by code, as LoadSourceFont leaves them, and keeps them so. Pairs take
// effect in order, and later ones see earlier results: after "97=98,99=97" character 99 also has
// the outline of 98. On failure the earlier pairs stay applied.
bool ApplyCodeMap(const std::vector<TCodeMapping>& mappings, TSourceFont* font, std::string* error)
{
    auto byCode = [](const TSourceGlyph& glyph, uint32_t code) { return glyph.code < code; };
    for (const TCodeMapping& mapping : mappings) {
        auto from = std::lower_bound(font->glyphs.begin(), font->glyphs.end(), mapping.from, byCode);
        if (from == font->glyphs.end() || from->code != mapping.from) {
            *error = "the font has no character " + std::to_string(mapping.from) + " in the ranges to map from";
            return false;
        }
        // Copied before the insert, which may move the vector's contents and leave the iterator
        // from dangling.
        TSourceGlyph copy = *from;
        copy.code = mapping.code;
        // Finds either the glyph to overwrite or the spot where a new one keeps the order, so no
        // code occurs twice.
        auto at = std::lower_bound(font->glyphs.begin(), font->glyphs.end(), mapping.code, byCode);
        if (at != font->glyphs.end() && at->code == mapping.code)
            *at = copy;
        else
            font->glyphs.insert(at, copy);
    }
    return true;
}

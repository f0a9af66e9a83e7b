// The markup's tags and what each does to the style state.
#include "core/text/TTextMarkupState.h"

#include "core/text/MarkupTag.h"

namespace {

// The names in the order they are tried; a tag is the first whose name it
// begins with, so "bold" acts as "b" and "break" as "br".
enum TTagKind {
    // Each kind is the index of its name in kTagNames, so the two lists change together; kUnknown,
    // the last, equals the number of names and bounds the search in KindOf.
    kBr, kEndP, kA, kEndA, kB, kEndB, kI, kEndI, kU, kEndU, kCursor, kCenter, kEndCenter, kLeft, kEndLeft,
    kRight, kEndRight, kFont, kEndFont, kOutline, kEndOutline, kTab, kUnknown
};
// "br" has to stand before "b": the other way round a line break would match "b" first and switch
// bold on.
const char* const kTagNames[] = {"br", "/p", "a", "/a", "b", "/b", "i", "/i", "u", "/u", "cursor", "center",
                                 "/center", "left", "/left", "right", "/right", "font", "/font", "outline",
                                 "/outline", "tab"};

TTagKind KindOf(const char* tag)
{
    for (int kind = 0; kind < kUnknown; ++kind)
        if (MarkupTagIs(tag, kTagNames[kind]))
            return TTagKind(kind);
    return kUnknown;
}

}  // namespace

// mFonts is left alone: at depth 0 GetFont returns entry 0, which no font tag writes to, with
// whatever it last held.
void TTextMarkupState::Reset()
{
    mFontDepth = 0;
    mStyle = TTextStyle();
    mAlignmentDepth = 0;
    mAlignments[0] = -1;
}

void TTextMarkupState::PushAlignment(int value)
{
    // The depth rises even when no entry is left. Entries 1 to 31 take values; a 32nd nested tag
    // only counts, and GetAlignment still answers with the 31st.
    ++mAlignmentDepth;
    if (mAlignmentDepth < kStackSize)
        mAlignments[mAlignmentDepth] = value;
}

void TTextMarkupState::PopAlignment()
{
    if (mAlignmentDepth > 0)
        --mAlignmentDepth;
}

bool TTextMarkupState::Parse(const char* at, int* consumed, TMarkupReport* report, const char* close)
{
    report->tabPosition = 0;
    char tag[kMarkupTagLength + 1];
    int length = close ? ReadMarkupTagTo(at, close, tag) : ReadMarkupTag(at, tag);
    if (length == 0)
        return false;
    *consumed = length;
    // An unknown tag changes no style yet still counts as read, so the caller can step over its
    // length.
    Apply(tag, report);
    return true;
}

void TTextMarkupState::Apply(const char* tag, TMarkupReport* report)
{
    char value[kMarkupValueLength];
    switch (KindOf(tag)) {
    case kBr:
        report->lineEnd = true;
        if (GetMarkupAttribute(tag, "pad", value))
            report->pad = ReadMarkupNumber(value);
        break;
    case kEndP: report->lineEnd = true; break;
    case kA:
        if (GetMarkupAttribute(tag, "id", value))
            mStyle.linkId = value;
        // Without a colour the link takes the font's colour of this moment; a font tag inside the
        // link does not change linkColor.
        mStyle.linkColor = GetMarkupAttribute(tag, "color", value) ? ReadMarkupColor(value, false) : GetFont().color;
        break;
    case kEndA:
        mStyle.linkId = TString();
        mStyle.linkColor = GetFont().color;
        break;
    case kB: mStyle.bold = true; break;
    case kEndB: mStyle.bold = false; break;
    case kI: mStyle.italic = true; break;
    case kEndI: mStyle.italic = false; break;
    case kU: mStyle.underline = true; break;
    case kEndU: mStyle.underline = false; break;
    case kCursor: report->cursor = true; break;
    case kCenter: case kLeft: case kRight:
        PushAlignment(KindOf(tag) == kCenter ? 1 : KindOf(tag) == kLeft ? 0 : 2);
        report->alignmentChanged = true;
        break;
    // A closer pops the top entry, whichever tag opened it: center, left, /center leaves centre in
    // force.
    case kEndCenter: case kEndLeft: case kEndRight:
        PopAlignment();
        report->alignmentChanged = true;
        break;
    case kFont: PushFont(tag); break;
    case kEndFont:
        // Lowering the depth is enough to bring the outer font back, since PushFont changes only
        // its own copy; at depth 0 a stray closer does nothing.
        if (mFontDepth > 0)
            --mFontDepth;
        break;
    case kOutline:
        if (GetMarkupAttribute(tag, "color", value))
            mStyle.outlineColor = ReadMarkupColor(value, false);
        mStyle.outlineWidth = GetMarkupAttribute(tag, "size", value) ? float(ReadMarkupNumber(value)) : 2.0f;
        break;
    case kEndOutline:
        mStyle.outlineWidth = 0;
        mStyle.outlineColor = TColor();
        break;
    case kTab:
        // Quarter pixels: pos 50 gives 200. Without pos the 0 set by Parse stays.
        if (GetMarkupAttribute(tag, "pos", value))
            report->tabPosition = ReadMarkupNumber(value) * 4;
        break;
    case kUnknown: break;
    }
}

void TTextMarkupState::PushFont(const char* tag)
{
    ++mFontDepth;
    // Beyond the stack nothing is stored: the last entry stays as it is.
    if (mFontDepth >= kStackSize)
        return;
    TTextFontState& entry = mFonts[mFontDepth];
    // Starting from a copy of the outer entry lets missing attributes inherit: a tag with only a
    // size inside red text stays red.
    entry = mFonts[mFontDepth - 1];
    char value[kMarkupValueLength];
    if (GetMarkupAttribute(tag, "size", value))
        entry.size = ReadMarkupNumber(value);
    if (GetMarkupAttribute(tag, "color", value))
        entry.color = ReadMarkupColor(value, true);
    if (GetMarkupAttribute(tag, "face", value))
        entry.face = value;
}

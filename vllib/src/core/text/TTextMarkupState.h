// TTextMarkupState: the style state of the text markup while a text is laid
// out: the font stack, bold, italic, underline, the alignment stack, the
// link and the outline. Parse reads one tag, applies it and reports what it
// means for the layout's line and run.
#pragma once

#include "core/base/Geometry.h"
#include "core/base/TString.h"

struct TTextFontState {
    TString face;  // a font name for the font cache
    int size = 0;  // pixels
    TColor color;
};

// What the tags but font and alignment set; every run takes a copy.
struct TTextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TString linkId;
    TColor linkColor;
    float outlineWidth = 0;  // pixels; 0 = none
    TColor outlineColor;
};

// The reports of one tag, for the layout; Parse sets them, never clears them
// (but the tab position, which it sets to 0 first).
struct TMarkupReport {
    bool lineEnd = false;          // br, /p
    int pad = 0;                   // br: pixels added to the line's height
    bool cursor = false;           // cursor: the run it ends holds the caret
    bool alignmentChanged = false; // an alignment tag: it also ends the line
    int tabPosition = 0;           // tab: quarter pixels from the line start
};

class TTextMarkupState {
public:
    static constexpr int kStackSize = 32;

    TTextMarkupState() { Reset(); }

    // Reads the tag at "at" and applies it. False, changing nothing but the
    // tab position, when the text there is not a tag; else consumed is the
    // tag's length. close is where the first ">" after at is, when the caller
    // knows it (null: find it).
    bool Parse(const char* at, int* consumed, TMarkupReport* report, const char* close = nullptr);
    void Reset();

    // The font state at the current depth; beyond the stack, its last entry.
    const TTextFontState& GetFont() const { return mFonts[Clamped(mFontDepth)]; }
    TTextFontState& GetFontEntry(int depth) { return mFonts[Clamped(depth)]; }
    int GetFontDepth() const { return mFontDepth; }
    void SetFontDepth(int depth) { mFontDepth = depth; }

    void PushAlignment(int value);
    void PopAlignment();
    // The top of the alignment stack: -1 (none), 0 left, 1 centre, 2 right.
    int GetAlignment() const { return mAlignments[Clamped(mAlignmentDepth)]; }
    int GetAlignmentDepth() const { return mAlignmentDepth; }

    TTextStyle mStyle;

private:
    // While more tags are open than the stacks hold, the depth keeps counting
    // so that closers balance, and the last entry stands for the deeper ones.
    static int Clamped(int depth) { return depth < kStackSize ? depth : kStackSize - 1; }
    void Apply(const char* tag, TMarkupReport* report);
    void PushFont(const char* tag);

    TTextFontState mFonts[kStackSize];
    int mFontDepth = 0;
    int mAlignments[kStackSize] = {};
    int mAlignmentDepth = 0;
};

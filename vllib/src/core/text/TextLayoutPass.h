// One run of TTextLayout::Layout: the text laid out line by line into runs,
// with the state that only lives while the text is laid out.
#pragma once

#include "core/text/TTextLayout.h"

class TFontCache;

class TTextLayoutPass {
public:
    explicit TTextLayoutPass(TTextLayout& layout);
    void Run();

private:
    // What changes along one line.
    struct TLineState {
        int first = 0;         // the line's first byte
        float pen = 0;         // quarter pixels
        float carry = 0;       // what an overhanging glyph still owes the pen
        bool italic = false;
        bool firstGlyph = true;
        float firstAdjust = 0; // moves the first glyph's left edge one pixel in
        float leftOutline = 0;
        float outline = 0;     // the outline width of the last glyph
        float lastSpacePen = 0;
        int lastSpace = 0;      // the last space's first byte (its backslash, if escaped)
        int afterSpace = 0;     // the byte after it
        int pad = 0;
        bool alignmentChanged = false;
        bool done = false;
    };
    // The pen's part of the line state, kept to undo a character.
    struct TPenState {
        float pen, carry, firstAdjust, leftOutline, outline;
        bool firstGlyph;
    };
    struct TPendingRun {
        TTextRun run;
        bool held = false;       // holds a character (or a caret or line end)
        float italicShift = 0;   // taken back by a caret before the first character
    };

    void LayOutLine(TTextLine& line);
    TPendingRun StartRun();
    // Feeds characters and tags to the run; false when the run was dropped
    // because the line broke at a space before it.
    bool FeedRun(TPendingRun& pending, TTextLine& line);
    bool ReadTag(TPendingRun& pending);
    // One character: false when it ends the run.
    bool ReadCharacter(TPendingRun& pending, TTextLine& line, bool* dropped);
    void Advance(const TTextRun& run, int glyph);
    bool Overflows() const;
    // The line ends at its last space; false when the run was dropped.
    bool BreakAtSpace(TPendingRun& pending, TTextLine& line);
    void RestoreStyle(const TTextRun& run);
    void FinishRun(TPendingRun& pending, TTextLine& line);
    void PlaceLine(TTextLine& line);
    void PlaceVertically();
    float ScaleFor(const TVecFont* font, int size) const;
    TPenState SavePen() const;
    void RestorePen(const TPenState& saved);

    TTextLayout& mLayout;
    TTextMarkupState& mMarkup;
    const char* mText;
    int mLength;
    // For each byte, the first ">" at or after it (-1: none), so that tags are
    // read in linear time.
    std::vector<int> mNextClose;
    TFontCache* mCache;
    TVecFont* mFallback;
    bool mUseFallback = false;
    int mMarkupAlignment = -1;
    int mIndex = 0;
    TLineState mLine;
};

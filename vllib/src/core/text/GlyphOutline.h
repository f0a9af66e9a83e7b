// A glyph's outline stream and the reader of its commands. Each command is a
// byte followed by its operands; coordinates are signed 16-bit little-endian
// values in 1/128 font unit, y pointing down.
#pragma once

#include <cstdint>

enum TOutlineOp : uint8_t {
    kOutlineNewGroup = 1,   // the style base moves past the styles defined so far
    kOutlineLeftFill = 2,   // u8 style
    kOutlineRightFill = 3,  // u8 style
    kOutlineMove = 4,       // x, y
    kOutlineLine = 5,       // x, y
    kOutlineCurve = 6,      // control x, y, end x, y: a quadratic curve
    kOutlineStyle = 7,      // u8 red, green, blue: defines the next fill style
    kOutlineEnd = 8,
};

// Where a stream starts and where the data that holds it ends; a reader
// never goes past the end. Streams built in a buffer of their own use the
// buffer's end.
struct TGlyphOutline {
    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;

    bool IsEmpty() const { return begin == end; }
};

// Only the fields of the command's own operands are set by a reader.
struct TOutlineCommand {
    TOutlineOp op = kOutlineEnd;
    uint8_t style = 0;               // fills: the style operand
    uint8_t red = 0, green = 0, blue = 0;  // style definitions
    int16_t controlX = 0, controlY = 0;    // curves
    int16_t x = 0, y = 0;                  // moves, lines and curve ends
};

class TOutlineReader {
public:
    explicit TOutlineReader(const TGlyphOutline& outline) : mAt(outline.begin), mEnd(outline.end) {}

    // The next command before the glyph's end. False at command 8, and also
    // where a command's operands run past the end of the data or a byte is no
    // command: the glyph ends there. Inline: the rasteriser reads every
    // command of every glyph it draws.
    bool Next(TOutlineCommand* command)
    {
        // Operand bytes of commands 1 to 8.
        static constexpr int kOperandBytes[9] = {-1, 0, 1, 1, 4, 4, 8, 3, 0};
        if (!mAt || !Has(1))
            return false;
        uint8_t op = *mAt;
        if (op < kOutlineNewGroup || op > kOutlineEnd || !Has(1 + kOperandBytes[op])) {
            mAt = mEnd;
            return false;
        }
        ++mAt;
        command->op = TOutlineOp(op);
        switch (op) {
        case kOutlineEnd:
            mAt = mEnd;
            mClean = true;
            return false;
        case kOutlineLeftFill:
        case kOutlineRightFill:
            command->style = U8();
            break;
        case kOutlineCurve:
            command->controlX = S16();
            command->controlY = S16();
            command->x = S16();
            command->y = S16();
            break;
        case kOutlineMove:
        case kOutlineLine:
            command->x = S16();
            command->y = S16();
            break;
        case kOutlineStyle:
            command->red = U8();
            command->green = U8();
            command->blue = U8();
            break;
        default:
            break;
        }
        return true;
    }
    // True once the stream ended with command 8 rather than by running out
    // or on a byte that is no command.
    bool EndedCleanly() const { return mClean; }

private:
    bool Has(int bytes) const { return mEnd - mAt >= bytes; }
    uint8_t U8() { return *mAt++; }
    int16_t S16()
    {
        uint16_t low = mAt[0], high = mAt[1];
        mAt += 2;
        return int16_t(uint16_t(low | high << 8));
    }

    const uint8_t* mAt;
    const uint8_t* mEnd;
    bool mClean = false;
};

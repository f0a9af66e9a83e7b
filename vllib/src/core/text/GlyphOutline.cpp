// Reading outline streams within the bounds of their data.
#include "core/text/GlyphOutline.h"

namespace {

// Operand bytes of commands 1 to 8.
constexpr int kOperandBytes[9] = {-1, 0, 1, 1, 4, 4, 8, 3, 0};

}  // namespace

// The low byte comes first: 0x80 then 0xFF gives -128. Separate statements fix the read order.
// Bounds are not checked here; Next does that before it reads an operand.
int16_t TOutlineReader::S16()
{
    uint16_t low = U8();
    uint16_t high = U8();
    return int16_t(uint16_t(low | high << 8));
}

bool TOutlineReader::Next(TOutlineCommand* command)
{
    if (!mAt || !Has(1))
        return false;
    uint8_t op = *mAt;
    // The range test comes first because op indexes a table that ends at 8. A curve, for example,
    // needs 1 + 8 = 9 bytes left.
    if (op < kOutlineNewGroup || op > kOutlineEnd || !Has(1 + kOperandBytes[op])) {
        // From the end, later calls return false too.
        mAt = mEnd;
        return false;
    }
    ++mAt;
    *command = TOutlineCommand();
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
        [[fallthrough]];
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

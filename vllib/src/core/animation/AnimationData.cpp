// The animation record's shared helpers.
#include "core/animation/AnimationData.h"

#include <algorithm>
#include <cstdlib>

// Small helpers shared by the animation file readers and the texture loader: they track the
// largest frame, write a script for files without one, check frame rectangles and parse
// transforms.
void TAnimationData::NoteFrameSize(const TAnimationFrame& frame)
{
    mWidestFrame = std::max(mWidestFrame, frame.mW);
    mTallestFrame = std::max(mTallestFrame, frame.mH);
}

TString DefaultAnimationScript(int frameCount)
{
    TString script = "function DoAnim()\n";
    script += "    delay(60);\n";
    // Three frames give frames{1,2,3}; with none the line is left out and DoAnim holds just the
    // delay call.
    if (frameCount > 0) {
        script += "    frames{1";
        for (int i = 2; i <= frameCount; ++i)
            script += TString::Format(",%d", i);
        script += "};\n";
    }
    script += "end\n";
    return script;
}

int FindMisplacedFrame(const TAnimationData& data)
{
    // The bound keeps sums such as mX + mW within 2^25, far inside the range of an int.
    auto inside = [](int value) { return value >= -kMaxFrameCoordinate && value <= kMaxFrameCoordinate; };
    for (size_t i = 0; i < data.mFrames.size(); ++i) {
        const TAnimationFrame& f = data.mFrames[i];
        bool placed = inside(f.mX) && inside(f.mY) && inside(f.mRegX) && inside(f.mRegY) && f.mW >= 0 &&
                      f.mH >= 0 && inside(f.mW) && inside(f.mH);
        if (!placed)
            return int(i);
    }
    return -1;
}

int ReadFrameTransform(const TString& text, float transform[6])
{
    const char* at = text.CStr();
    int count = 0;
    for (; count < 6; ++count) {
        char* end = nullptr;
        double value = std::strtod(at, &end);
        // strtod leaves end at its start when it finds no number, so "1 0 x" stores two entries
        // and returns 2.
        if (end == at)
            break;
        transform[count] = float(value);
        at = end;
    }
    return count;
}

// A text layout's last drawing through the renderer: what it depended on and
// the calls it made (TextRender.cpp).
#pragma once

#include "core/text/TVlMiniVecDraw.h"

#include <cstdint>

struct TTextDrawKey {
    const TVlMiniVecDraw* draw = nullptr;
    uint64_t drawRevision = 0;
    uint64_t layoutRevision = 0;
    float firstVisibleLine = 0;
    // The box's top-left corner on the screen, the viewport's offset added.
    float x = 0, y = 0;
    int boxHeight = 0;
    float scale = 0;
    int spacing = 0;
    float alpha = 0;
    // Whether the picture is drawn scaled, and the platform's viewport scale
    // then (1 otherwise).
    bool viewportScaled = false;
    float viewportScale = 1;

    bool operator==(const TTextDrawKey&) const = default;
};

struct TTextDrawCache {
    bool valid = false;
    TTextDrawKey key;
    TLineRecording recording;
};

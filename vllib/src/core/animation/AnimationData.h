// What an animation file describes: the frame sheet's file names, the
// image's registration point and size, the frames (rectangles of the sheet
// with their registration points, transforms, alphas and named anchors) and
// the animation script. Both file forms read into this record.
#pragma once

#include "core/base/TString.h"

#include <vector>

// A frame's m00 of this value: the frame has no transform of its own.
constexpr float kNoFrameTransform = -10000000.0f;

struct TAnimationAnchor {
    TString mName;
    int mX = 0;
    int mY = 0;

    bool operator==(const TAnimationAnchor&) const = default;
};

struct TAnimationFrame {
    int mX = 0, mY = 0, mW = 0, mH = 0;
    // Relative to the frame's top-left corner; placed at the sprite's origin.
    int mRegX = 0, mRegY = 0;
    std::vector<TAnimationAnchor> mAnchors;
    // m00, m01, m10, m11, m20, m21 of a transform applied before the draw
    // spec's own.
    float mTransform[6] = {kNoFrameTransform, 0, 0, 0, 0, 0};
    float mAlpha = 1.0f;

    bool HasTransform() const { return mTransform[0] != kNoFrameTransform; }
    bool operator==(const TAnimationFrame&) const = default;
};

struct TAnimationData {
    TString mImageFile;
    TString mMaskFile;
    TString mScript;
    int mRegX = 0, mRegY = 0;
    int mImageWidth = 0, mImageHeight = 0;
    int mWidestFrame = 0, mTallestFrame = 0;
    std::vector<TAnimationFrame> mFrames;

    bool operator==(const TAnimationData&) const = default;
    // Widest and tallest frame grow to hold the frame.
    void NoteFrameSize(const TAnimationFrame& frame);
};

// Frames lie on sheets far smaller than this; a frame beyond it (or of a
// negative size) comes from a damaged file, and measuring it would overflow.
constexpr int kMaxFrameCoordinate = 1 << 24;
// The index of the first such frame; -1 when every frame has its place.
int FindMisplacedFrame(const TAnimationData& data);

// Up to six numbers separated by blanks into the transform's entries in
// order (m00, m01, m10, m11, m20, m21); reading stops at the first text
// that is no number, and entries not given keep their values. The count read.
int ReadFrameTransform(const TString& text, float transform[6]);

// The script of an animation file that has none: "DoAnim" shows every
// frame once, 60 ms each.
TString DefaultAnimationScript(int frameCount);

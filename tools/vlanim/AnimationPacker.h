// The packer's work between the description and the files: frame images
// read from a folder, packed into a sheet, and the animation record that
// both file forms are written from.
#pragma once

#include "AnimationDescription.h"
#include "AnimationWriters.h"
#include "SheetPacker.h"

struct TPackedAnimation {
    TAnimationData data;
    TAnimationNames names;
    TRgbaImage sheet;
};

// The sheet is named after the output's file name (stem + ".png", with a
// mask stem + "_mask.png"), beside the animation file.
bool PackAnimation(const TAnimationDescription& description, const std::string& framesFolder,
                   const std::string& outputStem, bool mask, TPackedAnimation& out, std::string& error);

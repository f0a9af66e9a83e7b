// The packer's input: a small XML description of an animation.
//
//   <animation name="sparkle" regx="16" regy="16" padding="1">
//     <frame image="spark1" regx="16" regy="20"/>
//     <frame image="spark2" alpha="0.5" xform="1 0 0 1 0 -2">
//       <anchor name="tip" x="3" y="4"/>
//     </frame>
//     <frame image="spark1"/>
//     <script file="sparkle.lua"/>        (or the script as the element's text)
//   </animation>
//
// Frames are shown in the order given; "image" names a PNG of the frames
// folder (".png" may be left out), and frames of one image share its place
// on the sheet. A frame without "regx" takes the previous frame's
// registration point (the first frame the animation's), one without
// "xform" the previous frame's transform (the first frame none). Without a
// script element the animation gets the engine's default script.
#pragma once

#include "core/animation/AnimationData.h"

#include <string>
#include <vector>

struct TFrameSource {
    std::string image;
    TAnimationFrame frame;  // registration point, alpha, transform, anchors
};

struct TAnimationDescription {
    std::string name;
    int regX = 0, regY = 0;
    int padding = 1;
    bool hasScript = false;
    TString script;
    std::vector<TFrameSource> frames;
};

// Reads the description file; false with a message in error.
bool ReadAnimationDescription(const std::string& path, TAnimationDescription& out, std::string& error);

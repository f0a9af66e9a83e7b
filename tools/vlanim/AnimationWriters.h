// The two file forms of an animation, written from one record so that both
// read back into equal records: the XML form and the chunked ".anm" form
// (version 1 carries four more floats with the image and no frame alphas;
// version 2 an alpha per frame).
#pragma once

#include "core/animation/AnimationData.h"

#include <cstdint>
#include <string>
#include <vector>

struct TAnimationNames {
    std::string sequence;  // the sequence's name
    std::string source;    // what it was made from
    std::vector<std::string> frameImages;  // per frame (informative)
};

// Without a script the file has none, and readers make the default one.
std::string WriteAnimationXml(const TAnimationData& data, const TAnimationNames& names, bool withScript);
std::vector<uint8_t> WriteAnimationAnm(const TAnimationData& data, const TAnimationNames& names, int version,
                                       bool withScript);

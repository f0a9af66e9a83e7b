// The readers of the two animation file forms: XML (".xml", also as a ZXML
// block) and the chunked ".anm" form (versions 1 and 2). Each fills an
// animation record and reports success; the animation's name is only used
// in log lines.
#pragma once

#include "core/animation/AnimationData.h"

#include <cstddef>

bool ReadAnimationXml(const TString& path, const TString& animationName, TAnimationData& data);
bool ReadAnimationAnm(const TString& path, const TString& animationName, TAnimationData& data);
// The ".anm" reader over bytes held in memory.
bool ParseAnimationAnm(const unsigned char* bytes, size_t size, const TString& animationName, TAnimationData& data);

// A small PNG writer for captured frames (stored deflate blocks, no compression).
#pragma once

#include <cstdint>

// Writes width x height ARGB pixels (rows pitchPixels apart) as an RGB PNG;
// false when the file cannot be written.
bool WriteFramePng(const char* path, const uint32_t* pixels, int width, int height, int pitchPixels);

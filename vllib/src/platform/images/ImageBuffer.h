// The buffer an image reader is filling, and its hand-over to the caller.
#pragma once

#include <cstdint>

struct TImageBuffer {
    uint8_t* pixels = nullptr;
    unsigned width = 0;
    unsigned height = 0;
    unsigned side = 0;
    int hasAlpha = 0;
};

// Ends a read: a decoded buffer and its shape go to the reader's outputs
// (hasAlpha may be null), otherwise the buffer is released. Returns decoded.
bool HandOutImage(bool decoded, const TImageBuffer& image, void (*release)(uint8_t*), uint8_t** pixels,
                  unsigned* width, unsigned* height, unsigned* side, int* hasAlpha);

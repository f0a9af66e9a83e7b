// Runs one of the image readers and keeps its buffer until the end of the
// test, released with the routine of the reader that made it.
#pragma once

#include "platform/images/ImageReaders.h"

#include <cstdint>
#include <string>
#include <vector>

enum class TImageKind { kPng, kJpeg, kJpeg2000 };

class TDecodedImage {
public:
    TDecodedImage(TImageKind kind, const std::string& name);
    ~TDecodedImage();
    TDecodedImage(const TDecodedImage&) = delete;
    TDecodedImage& operator=(const TDecodedImage&) = delete;

    // The pixel as a TColor32 word (alpha in the high byte), read byte by byte.
    uint32_t At(unsigned x, unsigned y) const;
    // The image area, row by row; the checks below are false for a failed read.
    std::vector<uint32_t> ImageArea() const;
    // True when every pixel outside the image area is zero.
    bool OutsideIsZero() const;
    // True when the image's last column and row are repeated to the buffer's edges.
    bool EdgesRepeat() const;

    bool ok = false;
    uint8_t* pixels = nullptr;
    unsigned width = 0;
    unsigned height = 0;
    unsigned side = 0;
    int hasAlpha = -1;

private:
    TImageKind mKind;
};

// The number of open file descriptors of this process.
size_t OpenDescriptorCount();

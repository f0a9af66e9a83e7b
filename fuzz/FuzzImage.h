// Feeds a fuzz input to an image reader as a registered memory file, so the
// reader's glue to the file layer runs too, and checks the buffer it returns.
#pragma once

#include "core/files/TMemoryFile.h"
#include "platform/images/ImageReaders.h"

#include <cstddef>
#include <cstdint>

class FuzzImageFile {
public:
    FuzzImageFile(const char* name, const uint8_t* data, size_t size) : mName(name)
    {
        // A memory file needs a non-null address even for no bytes.
        static const uint8_t kNothing = 0;
        RegisterMemoryFile(mName, size ? data : &kNothing, size);
    }
    ~FuzzImageFile() { RegisterMemoryFile(mName, nullptr, 0); }
    FuzzImageFile(const FuzzImageFile&) = delete;
    FuzzImageFile& operator=(const FuzzImageFile&) = delete;

    const char* Name() const { return mName; }

private:
    const char* mName;
};

// Traps unless the buffer has the promised shape; reads every byte of it so
// that the sanitizer sees a buffer shorter than side x side x 4.
inline void CheckImageBuffer(const uint8_t* pixels, unsigned width, unsigned height, unsigned side)
{
    if (!pixels || !IsImageSizeAccepted(width, height) || side != ImageBufferSide(width, height))
        __builtin_trap();
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < size_t(side) * side * 4; ++i)
        sum = uint8_t(sum + pixels[i]);
}

// Runs a reader (called with the name and the buffer, width, height and side
// outputs) over the input, then checks and releases what it returned.
template <class TRead>
void FuzzImageReader(const char* name, const uint8_t* data, size_t size, TRead read, void (*release)(uint8_t*))
{
    FuzzImageFile file(name, data, size);
    uint8_t* pixels = nullptr;
    unsigned width = 0, height = 0, side = 0;
    if (read(file.Name(), &pixels, &width, &height, &side)) {
        CheckImageBuffer(pixels, width, height, side);
        release(pixels);
    } else if (pixels) {
        __builtin_trap();
    }
}

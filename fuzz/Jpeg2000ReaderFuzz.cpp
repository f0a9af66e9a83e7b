// Decodes the input as a JPEG 2000 file or code stream.
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto read = [](const char* name, uint8_t** pixels, unsigned* width, unsigned* height, unsigned* side) {
        int hasAlpha = 0;
        return ReadJpeg2000Image(name, pixels, width, height, side, &hasAlpha);
    };
    FuzzImageReader("fuzz/input.jp2", data, size, read, FreeJpeg2000Image);
    return 0;
}

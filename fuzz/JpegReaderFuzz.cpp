// Decodes the input as a JPEG file.
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzImageReader("fuzz/input.jpg", data, size, ReadJpegImage, FreeJpegImage);
    return 0;
}

// The buffer shape shared by the image readers, and the end of a read.
#include "platform/images/ImageReaders.h"

#include "platform/images/ImageBuffer.h"

bool IsImageSizeAccepted(unsigned long width, unsigned long height)
{
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide;
}

unsigned ImageBufferSide(unsigned width, unsigned height)
{
    unsigned larger = width > height ? width : height;
    unsigned side = 1;
    // For 600 x 300 the side doubles from 1 to 1024, the first power not below 600. The second
    // condition stops at 2^31, since one more shift would give 0 and the loop would never end.
    while (side < larger && side < 0x80000000u)
        side <<= 1;
    return side;
}

bool HandOutImage(bool decoded, const TImageBuffer& image, void (*release)(uint8_t*), uint8_t** pixels,
                  unsigned* width, unsigned* height, unsigned* side, int* hasAlpha)
{
    if (!decoded) {
        // The buffer may still be null here, when a read failed before allocating, so release has
        // to accept null. Width, height, side and hasAlpha stay untouched.
        release(image.pixels);
        *pixels = nullptr;
        return false;
    }
    *pixels = image.pixels;
    *width = image.width;
    *height = image.height;
    *side = image.side;
    if (hasAlpha)
        *hasAlpha = image.hasAlpha;
    return true;
}

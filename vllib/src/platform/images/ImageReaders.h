// Image readers: PNG, JPEG and JPEG 2000 files decoded through the file layer
// into the pixel buffers that textures are made from.
//
// Every reader delivers a square buffer whose side is the smallest power of two
// not below the image's larger dimension, 4 bytes per pixel in the order blue,
// green, red, alpha (a little-endian TColor32), rows of side x 4 bytes from the
// top, the image in the top-left corner. A buffer must be released by the
// routine of the reader that made it. On failure a reader returns false with a
// null buffer and nothing left open or allocated; the readers never log.
#pragma once

#include <cstdint>

// The largest width or height a reader accepts. The texture loader takes no
// image above 1024 per side unless it is a slow texture, and nothing the game
// draws comes near 4096; the cap keeps a hostile header from making a reader
// allocate more than 64 MB for its buffer (4096 x 4096 x 4 bytes) or make the
// decoding libraries allocate in proportion to a larger picture.
constexpr unsigned kMaxImageSide = 4096;

// True for sizes that a reader decodes: 1 to kMaxImageSide in both directions.
bool IsImageSizeAccepted(unsigned long width, unsigned long height);
// The side of the square buffer for an image: 1 for 1 x 1, else the smallest
// power of two at least as large as the larger dimension.
unsigned ImageBufferSide(unsigned width, unsigned height);

// has-alpha: the image carries an alpha channel (for palette images, a
// transparency chunk). Release with FreePngImage.
bool ReadPngImage(const char* fileName, uint8_t** pixels, unsigned* width, unsigned* height,
                  unsigned* side, int* hasAlpha);
void FreePngImage(uint8_t* pixels);

// Alpha is always 255; the buffer outside the image is zero. A file cut short
// decodes what it holds. Release with FreeJpegImage.
bool ReadJpegImage(const char* fileName, uint8_t** pixels, unsigned* width, unsigned* height,
                   unsigned* side);
void FreeJpegImage(uint8_t* pixels);

// JP2 files and raw code streams. The image's last column and row are repeated
// to the buffer's edges so that filtering at the image's border sees its own
// colours. Release with FreeJpeg2000Image.
bool ReadJpeg2000Image(const char* fileName, uint8_t** pixels, unsigned* width, unsigned* height,
                       unsigned* side, int* hasAlpha);
void FreeJpeg2000Image(uint8_t* pixels);

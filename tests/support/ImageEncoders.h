// Image fixtures made in memory with the encoders of the libraries that the
// image readers decode with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TPngSpec {
    unsigned width = 1;
    unsigned height = 1;
    int colorType = 0;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    // Rows as the format packs them (16-bit samples big-endian), top row first.
    std::vector<uint8_t> data;
    std::vector<uint8_t> palette;       // red, green, blue per entry
    std::vector<uint8_t> paletteAlpha;  // the transparency chunk of a palette image
    // The transparency chunk of a grey or RGB image: the colour that is clear.
    bool hasClearColor = false;
    uint16_t clearColor[3] = {};
    double gamma = 0;  // written as a gamma chunk when non-zero
    bool interlaced = false;
};

std::string EncodePng(const TPngSpec& spec);

// samples: width x height x components bytes; 1 component is grey, 3 RGB, 4 CMYK.
std::string EncodeJpeg(unsigned width, unsigned height, int components, const std::vector<uint8_t>& samples,
                       int quality = 95, bool progressive = false);

struct TJp2Spec {
    unsigned width = 1;
    unsigned height = 1;
    bool jp2 = true;  // false: a raw code stream
    bool grey = false;
    unsigned precision = 8;
    int markedAlpha = -1;  // the component flagged as opacity, -1 for none
    int halfWidthComponent = -1;  // a component stored at half the width, -1 for none
    // One list of samples per component, each at that component's size.
    std::vector<std::vector<int>> components;
};

// Lossless (reversible wavelet), so decoded samples equal the given ones.
std::string EncodeJpeg2000(const TJp2Spec& spec);

// The offset of the first start-of-scan marker of a JPEG, or the size when none.
size_t JpegScanStart(const std::string& jpeg);

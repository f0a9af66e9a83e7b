// The layout of a JPEG 2000 code stream (sizes, tiles, components, code-block
// and precinct sizes), read from its headers before the decoding library sees
// the file. The library allocates records for every tile, component, precinct
// and code block that the headers announce; a file asking for more than a
// reader may use is refused before the library allocates for it.
#pragma once

#include "core/files/TFile.h"

#include <cstdint>

struct TJpeg2000Layout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t tiles = 0;
    uint32_t components = 0;
    // Samples over all components, each at its own resolution.
    uint64_t samples = 0;
    // The smallest code-block and precinct side, as powers of two, that any
    // coding style of the main or a tile-part header asks for.
    unsigned smallestBlock = 15;
    unsigned smallestPrecinct = 15;
};

// Reads the headers (in a JP2 file, those of its code stream box); the file is
// left at its start. False when the headers are malformed.
bool ReadJpeg2000Layout(TFile* file, bool jp2, TJpeg2000Layout* layout);
// True when decoding stays within the readers' size and memory limits.
bool IsJpeg2000LayoutAccepted(const TJpeg2000Layout& layout);

// The read, seek, close and tell callbacks through which vorbisfile reads an
// Ogg file: over an engine file, or over a copy of the whole file in memory.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class TFile;

// A whole Ogg file read into memory.
struct TOggMemoryFile {
    std::vector<uint8_t> data;
    int32_t size = 0;
    int32_t position = 0;
};

// Over a TFile (the datasource); closing deletes the file.
size_t OggFileRead(void* destination, size_t itemSize, size_t itemCount, void* file);
int OggFileSeek(void* file, ogg_int64_t offset, int whence);
int OggFileClose(void* file);
long OggFileTell(void* file);
ov_callbacks OggFileCallbacks();

// Over a TOggMemoryFile (the datasource); closing deletes it.
size_t OggMemRead(void* destination, size_t itemSize, size_t itemCount, void* memory);
int OggMemSeek(void* memory, ogg_int64_t offset, int whence);
int OggMemClose(void* memory);
long OggMemTell(void* memory);
ov_callbacks OggMemCallbacks();

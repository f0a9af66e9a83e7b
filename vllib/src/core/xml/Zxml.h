// "ZXML" blocks: XML text packed with zlib, accepted wherever XML is read.
// Layout, little-endian: "ZXML", u32 packed size, u32 size of the text,
// then the zlib stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kZxmlHeaderSize = 12;
// Blocks come from files anyone can drop into the user or common folder, so
// the stated size is never trusted beyond this.
constexpr uint32_t kZxmlMaxTextSize = 64u << 20;

// True when the bytes begin with the magic "ZXML".
bool IsZxml(const void* data, size_t length);

// The packed size the header states plus the header: the whole block.
// 0 when the bytes hold no complete header.
size_t ZxmlBlockSize(const void* block, size_t length);

// Inflates a block of length bytes into text (exactly the inflated bytes).
// False, with one log line, when the header is cut short, the packed size
// passes the bytes present, the stated size passes kZxmlMaxTextSize, or
// the stream does not inflate.
bool InflateZxml(const void* block, size_t length, std::vector<char>* text);

// Packs a text into a block.
std::vector<char> PackZxml(const void* text, size_t length);

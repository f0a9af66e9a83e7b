// The window script's library "gScreenInit" (gScreenInit.lua beside this
// file), compiled by the build with "vlua -c" and carried in the program.
#pragma once

#include <cstddef>

extern const unsigned char kScreenInitChunk[];
extern const std::size_t kScreenInitChunkSize;

// The particle script library "particles.lua" (beside this file), compiled
// by the build with "vlua -c" and carried in the program.
#pragma once

#include <cstddef>

extern const unsigned char kParticlesChunk[];
extern const std::size_t kParticlesChunkSize;

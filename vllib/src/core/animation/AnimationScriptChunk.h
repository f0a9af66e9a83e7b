// The animation script library "ganimationscript" (ganimationscript.lua
// beside this file), compiled by the build with "vlua -c" and carried in
// the program; every animated sprite's script state runs it first.
#pragma once

#include <cstddef>

extern const unsigned char kAnimationScriptChunk[];
extern const std::size_t kAnimationScriptChunkSize;

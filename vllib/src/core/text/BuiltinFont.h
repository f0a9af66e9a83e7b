// The vector font built into the program: MVC4 data that the build converts
// from DejaVu Sans (the licence text is beside "fonts/default.mvec").
#pragma once

#include <cstddef>
#include <cstdint>

const uint8_t* BuiltinFontData();
size_t BuiltinFontSize();

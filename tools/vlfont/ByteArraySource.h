// Writing data as a C++ source file, so that a program holds it built in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A source that defines BuiltinFontData() and BuiltinFontSize()
// (core/text/BuiltinFont.h) over the bytes; the note heads it as comments.
std::string BuiltinFontSource(const std::vector<uint8_t>& bytes, const std::string& note);

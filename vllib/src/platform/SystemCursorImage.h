// The built-in mouse cursor image, a PNG file kept in the program.
#pragma once

extern const unsigned char kSystemCursorPng[];
extern const unsigned kSystemCursorPngSize;

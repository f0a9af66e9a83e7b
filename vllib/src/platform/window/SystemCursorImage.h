// The built-in mouse cursor image, a PNG file kept in the program.
#pragma once

// The name under which the program reads it unless the assets have their own.
inline constexpr char kSystemCursorFile[] = "__systemcursor__.png";
extern const unsigned char kSystemCursorPng[];
extern const unsigned kSystemCursorPngSize;

// Base64 with the alphabet of RFC 4648 and "=" fill; no line breaks, no
// terminating zero. Decoding rejects nothing: foreign bytes decode as the
// value 255 and a short last group is filled with "=".
#pragma once

#include <cstdint>

// 4 * ceil(n / 3); 0 for a negative n or one whose text would not fit an int.
int Base64EncodedLength(int n);
// Writes Base64EncodedLength(n) characters and returns their count.
int Base64Encode(char* output, const uint8_t* input, int n);

// 3 * ceil(n / 4); 0 for a negative n.
int Base64DecodedLength(int n);
// Writes 3 bytes per group of four characters (the output must hold
// Base64DecodedLength(n) bytes) and returns the number of data bytes: 3 per
// group, less one for each "=" in a group's last two places.
int Base64Decode(uint8_t* output, const char* input, int n);

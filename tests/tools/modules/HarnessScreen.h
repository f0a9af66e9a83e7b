// The program's window as the X server shows it, read through a connection
// of the harness's own: what a person in front of the screen would see.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace harness {

// On the main thread, right after a frame was presented: the top-left
// width x height pixels (ARGB, alpha set) of the program's window. False
// with the reason when there is no X display or no such window.
bool CaptureWindow(int width, int height, std::vector<uint32_t>& pixels, std::string& reason);

}  // namespace harness

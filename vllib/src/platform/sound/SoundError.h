// Failures of the mixer device, reported by the sound code as every device
// failure is: "DX Error:  (0x<result>), File <file>, Line <line>".
#pragma once

#include "platform/renderer/DxError.h"

constexpr const char* kDxFileSoundManager = ".\\soundmanager";
constexpr const char* kDxFileSoundStream = ".\\soundstream";

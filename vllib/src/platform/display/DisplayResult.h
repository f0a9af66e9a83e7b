// Result codes of the display device: 0 is success, negative values are failures.
#pragma once

#include <cstdint>

using DisplayResult = int32_t;

constexpr DisplayResult kDisplayOk = 0;

// General failures.
constexpr DisplayResult kErrGeneric = int32_t(0x80004005);
constexpr DisplayResult kErrPointer = int32_t(0x80004003);
constexpr DisplayResult kErrInvalidArg = int32_t(0x80070057);
constexpr DisplayResult kErrOutOfMemory = int32_t(0x8007000E);
constexpr DisplayResult kErrUnsupported = int32_t(0x80004001);

// Display and surface failures, in the 0x8876xxxx family that the engine logs in hexadecimal.
constexpr DisplayResult kErrNoExclusiveMode = int32_t(0x887600E1);
constexpr DisplayResult kErrOutOfVideoMemory = int32_t(0x8876017C);
constexpr DisplayResult kErrSurfaceBusy = int32_t(0x887601AE);
constexpr DisplayResult kErrSurfaceLost = int32_t(0x887601C2);
constexpr DisplayResult kErrNotLocked = int32_t(0x887601E8);
constexpr DisplayResult kErrWasStillDrawing = int32_t(0x8876021C);
constexpr DisplayResult kErrNotFlippable = int32_t(0x887601FE);
constexpr DisplayResult kErrCantCreateDc = int32_t(0x8876024D);
constexpr DisplayResult kErrDesktopTooFewColours = int32_t(0x8876023C);
constexpr DisplayResult kErrExclusiveModeAlreadySet = int32_t(0x88760245);
constexpr DisplayResult kErrWrongMode = int32_t(0x8876024B);
constexpr DisplayResult kErrUnsupportedMode = int32_t(0x8876024E);
constexpr DisplayResult kErrInvalidRect = int32_t(0x88760096);
constexpr DisplayResult kErrNoZBuffer = int32_t(0x8876014F);

// Rendering device failures.
constexpr DisplayResult kErrDeviceNeedsFallback = int32_t(0x887602EB);
constexpr DisplayResult kErrSceneInScene = int32_t(0x887602FA);
constexpr DisplayResult kErrSceneNotInScene = int32_t(0x887602FB);
constexpr DisplayResult kErrSceneEndFailed = int32_t(0x887602FC);
constexpr DisplayResult kErrInvalidPrimitive = int32_t(0x887602EC);
constexpr DisplayResult kErrInvalidVertexFormat = int32_t(0x887602ED);

inline bool DisplayFailed(DisplayResult result) { return result < 0; }

// A short name for logs and test messages ("SurfaceLost"); "Unknown" for others.
const char* DisplayResultName(DisplayResult result);

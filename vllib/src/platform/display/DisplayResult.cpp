// Names of the display device's result codes.
#include "platform/display/DisplayResult.h"

// Maps a result code to a string literal with one switch, so the pointer stays valid for the whole
// run, needs no freeing and can be asked for from any thread. The labels must stay distinct: two
// constants with the same value would not compile here.
const char* DisplayResultName(DisplayResult result)
{
    switch (result) {
    case kDisplayOk: return "Ok";
    case kErrGeneric: return "Generic";
    case kErrPointer: return "Pointer";
    case kErrInvalidArg: return "InvalidArg";
    case kErrOutOfMemory: return "OutOfMemory";
    case kErrUnsupported: return "Unsupported";
    case kErrNoExclusiveMode: return "NoExclusiveMode";
    case kErrOutOfVideoMemory: return "OutOfVideoMemory";
    case kErrSurfaceBusy: return "SurfaceBusy";
    case kErrSurfaceLost: return "SurfaceLost";
    case kErrNotLocked: return "NotLocked";
    case kErrWasStillDrawing: return "WasStillDrawing";
    case kErrNotFlippable: return "NotFlippable";
    case kErrCantCreateDc: return "CantCreateDc";
    case kErrDesktopTooFewColours: return "DesktopTooFewColours";
    case kErrExclusiveModeAlreadySet: return "ExclusiveModeAlreadySet";
    case kErrWrongMode: return "WrongMode";
    case kErrUnsupportedMode: return "UnsupportedMode";
    case kErrInvalidRect: return "InvalidRect";
    case kErrNoZBuffer: return "NoZBuffer";
    case kErrDeviceNeedsFallback: return "DeviceNeedsFallback";
    case kErrSceneInScene: return "SceneInScene";
    case kErrSceneNotInScene: return "SceneNotInScene";
    case kErrSceneEndFailed: return "SceneEndFailed";
    case kErrInvalidPrimitive: return "InvalidPrimitive";
    case kErrInvalidVertexFormat: return "InvalidVertexFormat";
    // A code without a case of its own, a positive one included, still gets a string and not null,
    // so callers can print the result unchecked. A constant added to the header reads as this
    // until it has a case here.
    default: return "Unknown";
    }
}

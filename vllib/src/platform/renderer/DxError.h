// The one form in which every failing display-device call is reported.
#pragma once

#include "platform/display/DisplayResult.h"

// Source names that the log shows for the modules making device calls.
constexpr const char* kDxFileDisplayHandler = ".\\dxdisplayhandler";
constexpr const char* kDxFileContext = ".\\directx";
constexpr const char* kDxFileDisplay = ".\\ddutil";
constexpr const char* kDxFileTextureData = ".\\dxtexturedata";

// An out-of-video-memory result first tells the platform; then the log gets
// "DX Error:  (0x<result>), File <file>, Line <line>".
void ReportDxError(DisplayResult result, const char* file, int line);

// Reports a failing (non-zero) result; true when it failed.
inline bool DxFailed(DisplayResult result, const char* file, int line)
{
    if (result == kDisplayOk)
        return false;
    ReportDxError(result, file, line);
    return true;
}

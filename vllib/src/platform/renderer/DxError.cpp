// DX error reporting.
#include "platform/renderer/DxError.h"

#include "core/base/DebugLog.h"
#include "platform/renderer/TDisplayEnvironment.h"

void ReportDxError(DisplayResult result, const char* file, int line)
{
    if (result == kErrOutOfVideoMemory)
        TDisplayEnvironment::Get().OnOutOfVideoMemory();
    // The name part stays empty: the result code is what the log is read for.
    DebugLog("DX Error: %s (0x%x), File %s, Line %d", "", unsigned(result), file, line);
}

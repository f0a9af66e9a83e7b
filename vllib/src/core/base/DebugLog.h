// The debug log "logfile.txt" and the failure reporter.
#pragma once

#include "core/base/TString.h"

#include <cstdint>

// Appends one line, prefixed with the local time, to the configured log file.
// Before the log is configured the line is dropped.
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A folder: the log becomes <folder>/logfile.txt, started afresh. A text that
// starts with "__MEMORYMAX__=" only stores the number after it. Null stops
// logging.
void ConfigureDebugLog(const char* text);

TString GetLogFileName();

// A listener sees every logged line (without its time and line end), from
// whichever thread logs it, while the log's lock is held: it must not log.
// Null removes it. An end-to-end test harness watches the log through it.
using TDebugLogListener = void (*)(const char* line);
void SetDebugLogListener(TDebugLogListener listener);
// The engine keeps no allocation accounting; both report 0.
int GetMemoryUsed();
int GetMemoryPeak();
// The number stored by "__MEMORYMAX__=".
int GetMemoryLimitNote();

// Turns internal consistency failures into a log line "file(line): message".
class TFailure {
public:
    virtual ~TFailure() = default;
    virtual void Report(const char* message, int line, const char* file);
};

extern TFailure* gFailure;

// Log geometry: a line is written at the current position while it is at most
// kLogWrapThreshold; beyond it, writing resumes at kLogWrapPosition.
constexpr uint32_t kLogWrapThreshold = 102400;
constexpr uint32_t kLogWrapPosition = 51200;

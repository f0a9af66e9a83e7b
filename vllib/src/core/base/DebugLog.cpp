// The debug log: opened, written and closed for every line, so that the log
// is complete when the program dies; bounded by wrapping back in place. The
// previous run's log is kept as "logfile.previous.txt", and a line that
// cannot be written to the file goes to the standard error stream.
#include "core/base/DebugLog.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

const char kLogFileName[] = "/logfile.txt";
const char kPreviousLogFileName[] = "/logfile.previous.txt";
const char kWrapBanner[] = "\n\n\n\n ****************** LOG WRAP AROUND ******************\n\n\n\n";

std::mutex gLogMutex;  // one line at a time, whichever thread writes it
TString gLogPath;
uint32_t gLogPosition = 0;
int gMemoryLimit = 0;
TDebugLogListener gListener = nullptr;

// The log is a text-mode file: line feeds are CR LF on disk.
void WriteText(FILE* file, const TString& text)
{
    for (const char* p = text.CStr(); *p; ++p) {
        if (*p == '\n')
            std::fputc('\r', file);
        std::fputc(*p, file);
    }
}

TString LocalTimeText()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    return TString(text);
}

}  // namespace

TFailure failureReporter;
TFailure* gFailure = &failureReporter;

void DebugLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const TString text = TString::FormatV(format, args);
    va_end(args);
    TString line = TString::Format("%s: ", LocalTimeText().CStr()) + text + "\n";

    std::lock_guard<std::mutex> lock(gLogMutex);
    if (gListener)
        gListener(text.CStr());
    if (gLogPath.IsEmpty())
        return;
    FILE* file = std::fopen(gLogPath.CStr(), "r+b");
    if (!file)
        file = std::fopen(gLogPath.CStr(), "w+b");
    if (!file) {
        // A folder that cannot be written still leaves a trace.
        std::fputs(line.CStr(), stderr);
        return;
    }
    if (gLogPosition > kLogWrapThreshold) {
        std::fseek(file, kLogWrapPosition, SEEK_SET);
        gLogPosition = kLogWrapPosition;
        WriteText(file, kWrapBanner);
    } else {
        std::fseek(file, long(gLogPosition), SEEK_SET);
    }
    WriteText(file, line);
    gLogPosition = uint32_t(std::ftell(file));
    std::fflush(file);
    std::fclose(file);
}

void ConfigureDebugLog(const char* text)
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    if (!text) {
        gLogPath = TString();
        return;
    }
    TString value(text);
    if (value.Mid(0, 13) == "__MEMORYMAX__") {
        gMemoryLimit = value.Mid(14).ToInt();
        return;
    }
    mkdir(text, 0755);
    TString folder = value;
    while (folder.Length() > 1 && folder.GetAt(folder.Length() - 1) == '/')
        folder.Erase(folder.Length() - 1, 1);
    gLogPath = folder + kLogFileName;
    // The previous run's log stays beside the new one: a player who reports
    // a fault after starting again still has it to send.
    std::rename(gLogPath.CStr(), (folder + kPreviousLogFileName).CStr());
    std::remove(gLogPath.CStr());
    gLogPosition = 0;
}

void SetDebugLogListener(TDebugLogListener listener)
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    gListener = listener;
}

TString GetLogFileName()
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    return TString(gLogPath.CStr());  // unshared: the buffer's count is not atomic
}

int GetMemoryUsed()
{
    return 0;
}

int GetMemoryPeak()
{
    return 0;
}

int GetMemoryLimitNote()
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    return gMemoryLimit;
}

void TFailure::Report(const char* message, int line, const char* file)
{
    DebugLog("%s(%d): %s", file, line, message);
}

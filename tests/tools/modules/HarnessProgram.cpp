/*
 * Passes one question at a time from an asking thread to the main thread through a single slot,
 * and keeps log lines for searching. The asker puts a pointer to its work in the slot and sleeps;
 * the main thread's next turn runs the work, empties the slot and wakes it. An asker on the main
 * thread itself would only wait out its limit. The log has its own lock, so noting a line does not
 * wait for a question.
 */
#include "HarnessProgram.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace harness {
namespace {

const TTestQueries* gQueries = nullptr;

std::mutex gAskLock;
std::condition_variable gAnswered;
// Points into the asker's stack; null means no question waits, or that the last one was answered.
const std::function<void()>* gQuestion = nullptr;
bool gStopped = false;

std::mutex gLogLock;
std::vector<std::string> gLogLines;

// Runs the work on the main thread; false when it did not run in time.
bool OnMainThread(const std::function<void()>& work, std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(gAskLock);
    if (gStopped || !gQueries)
        return false;
    gQuestion = &work;
    // Waiting releases the lock, which lets the main thread in. Work already running when the
    // limit passes still finishes and counts as answered.
    const bool ran = gAnswered.wait_for(lock, limit, [&] { return gQuestion == nullptr || gStopped; });
    const bool done = ran && gQuestion == nullptr;
    // Withdraws an unanswered question, as its work and the locals it writes to end with the
    // caller.
    gQuestion = nullptr;
    return done;
}

// A text answer of one of the table's text entries.
std::optional<std::string> AskText(int (*entry)(const char*, char*, int), const std::string& name,
                                   std::chrono::milliseconds limit)
{
    char buffer[1024] = {};
    int found = 0;
    if (!OnMainThread([&] { found = entry(name.c_str(), buffer, int(sizeof buffer)); }, limit) || !found)
        return std::nullopt;
    return std::string(buffer);
}

}  // namespace

void SetQueries(const TTestQueries* queries)
{
    std::lock_guard<std::mutex> lock(gAskLock);
    // A table from an older program without the later entries is not used.
    gQueries = queries && queries->size >= int(sizeof(TTestQueries)) ? queries : nullptr;
}

void ServeMainThread()
{
    // Held while the question runs, so the asker cannot return before its results are written.
    std::lock_guard<std::mutex> lock(gAskLock);
    if (!gQuestion)
        return;
    (*gQuestion)();
    gQuestion = nullptr;
    gAnswered.notify_all();
}

void StopAsking()
{
    std::lock_guard<std::mutex> lock(gAskLock);
    gStopped = true;
    gAnswered.notify_all();
}

std::optional<Rect> WindowRect(const std::string& name, std::chrono::milliseconds limit)
{
    int corners[4] = {};
    int found = 0;
    if (!OnMainThread([&] { found = gQueries->findWindow(name.c_str(), corners); }, limit) || !found)
        return std::nullopt;
    return Rect{corners[0], corners[1], corners[2], corners[3]};
}

std::optional<std::pair<int, int>> ClickPoint(const std::string& name, std::chrono::milliseconds limit)
{
    int point[2] = {};
    int found = 0;
    if (!OnMainThread([&] { found = gQueries->clickPoint(name.c_str(), point); }, limit) || !found)
        return std::nullopt;
    return std::make_pair(point[0], point[1]);
}

std::optional<std::string> WindowText(const std::string& name, std::chrono::milliseconds limit)
{
    return gQueries ? AskText(gQueries->windowText, name, limit) : std::nullopt;
}

std::optional<std::string> GameValue(const std::string& name, std::chrono::milliseconds limit)
{
    return gQueries ? AskText(gQueries->gameValue, name, limit) : std::nullopt;
}

bool AskForFrame(std::chrono::milliseconds limit)
{
    // True means that the redraw was asked for, not that a frame has come.
    return OnMainThread([] { gQueries->redraw(); }, limit);
}

void NoteLogLine(const char* line)
{
    std::lock_guard<std::mutex> lock(gLogLock);
    gLogLines.emplace_back(line ? line : "");
}

bool LogHas(const std::string& text)
{
    std::lock_guard<std::mutex> lock(gLogLock);
    // Each line is searched alone, so text that spans two lines is not found.
    for (const std::string& line : gLogLines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

}  // namespace harness

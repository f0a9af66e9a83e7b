// What the harness asks the running program: the program's test queries,
// which may only be called on its main thread, are asked from the step
// player's thread by handing the question to the main thread's next idle
// turn or frame; and the lines of the program's log as they come.
#pragma once

#include "platform/app/TestQueries.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace harness {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The program's table; kept once it is given.
void SetQueries(const TTestQueries* queries);
// The main thread's turn: runs the question that waits, if any.
void ServeMainThread();
// Stops every question that waits and refuses new ones (the game has ended).
void StopAsking();

// Each answers from the main thread within the time; nothing when the
// program has no such window or value, or did not answer in time.
std::optional<Rect> WindowRect(const std::string& name, std::chrono::milliseconds limit);
// Where a press reaches the window (see TTestQueries::clickPoint).
std::optional<std::pair<int, int>> ClickPoint(const std::string& name, std::chrono::milliseconds limit);
std::optional<std::string> WindowText(const std::string& name, std::chrono::milliseconds limit);
std::optional<std::string> GameValue(const std::string& name, std::chrono::milliseconds limit);
// Asks for a frame of the whole screen; false when the main thread did not take it.
bool AskForFrame(std::chrono::milliseconds limit);

// The log's lines: kept as they come, from any thread.
void NoteLogLine(const char* line);
// Whether a line logged since the start holds the text.
bool LogHas(const std::string& text);

}  // namespace harness

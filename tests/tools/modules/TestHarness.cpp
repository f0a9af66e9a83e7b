// A test harness module: replaces the command line with $VL_TEST_HARNESS_LINE,
// keeps the last frame that the program presented, and when the game has
// ended writes what it saw to $VL_TEST_HARNESS_TRACE and that frame, as a
// binary PPM picture, to $VL_TEST_HARNESS_FRAME.
//
// With $VL_TEST_HARNESS_CLICK ("x,y") it clicks there as a player would:
// once the screen has settled it keeps that frame for
// $VL_TEST_HARNESS_CLICK_FRAME, moves the mouse to the point, waits for the
// screen to settle again, then presses and releases the left button. Input
// goes in as the window system's events.
//
// With $VL_TEST_HARNESS_STEPS it plays a list of steps instead, one per
// line, each once the screen has settled after the last:
//   click X,Y            moves there, waits, presses and releases
//   drag X,Y X2,Y2 ...   presses at the first point, moves to each next
//                        point in turn in ten moves and releases at the last
//   type TEXT            the text as typed characters
//   key NAME             tab, backspace, return, left, right, delete or
//                        escape
//   frame PATH           keeps the settled frame in PATH
//
// Steps that find their way by what the program shows do not wait for the
// screen to settle (a running game's scenes never stand still); each
// reports "ok: STEP" to $VL_TEST_HARNESS_REPORT, and the first that fails
// reports "failed: STEP: why" there and ends the program with status 97:
//   move X,Y             moves the mouse there
//   path X,Y X2,Y2 ...   a drag through the points, as a player draws a path
//                        over a running game's board
//   click-on NAME        clicks the shown window of that name where a
//                        press reaches it, nearest its centre
//   wait SECONDS window NAME         until a window of that name is shown
//   wait SECONDS gone NAME           until none is
//   wait SECONDS text NAME TEXT      until that text window shows the text
//   wait SECONDS value NAME TEXT     until the game's value (state, scene,
//                                    money, day, player, the stock and the
//                                    wineries: game/shell/GameTestValues.h)
//                                    is the text
//   wait SECONDS log TEXT            until a line of the log holds the text
//   pause SECONDS        lets that time pass (a fade that nothing tells of)
//   note NAME            reports "note NAME=VALUE", the game's value now
//   tend SECONDS         plays the vineyard as an attentive player: reads
//                        its rows' needs (the value vineyard:rows), picks
//                        the tool of the first need waiting and clicks its
//                        row, and presses a lesson's Next when it shows;
//                        until the round's end dialog shows
//   tend-for SECONDS     the same for that time, then goes on
//   tend-lesson SECONDS  presses the lesson's Next until the round starts
//   close                asks the window to close, as its close box does
//   steps-from PATH      plays the steps read from the file, a pipe that a
//                        test writes as it goes (a bot that reads the game's
//                        values and answers with input), until it closes
//   press-grapes SECONDS plays the running press game as a player: reads
//                        the board (the game's value "combining") and clicks
//                        the two grapes of the next swap (PressBot.h), until
//                        the summary's OK shows; "press-grapes SECONDS for"
//                        plays that long only
//   shot SCREEN BUFFER   at the next frame, keeps the program's window as
//                        the X server shows it in SCREEN and the frame the
//                        display presented in BUFFER (binary PPM pictures)
//
// Ambient motion (the title screen's dust) is held still, so that screens
// settle and pictures of two runs agree, unless $VL_TEST_HARNESS_MOTION is
// "run".
#include "HarnessProgram.h"
#include "HarnessScreen.h"
#include "../../game/minigames/combining/PressBot.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The screen has settled when no frame came for this long.
constexpr auto kSettled = std::chrono::milliseconds(400);
constexpr auto kGiveUp = std::chrono::seconds(20);

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

std::string gSeen;
int gHandle = 1;
std::mutex gLock;
int gFrames = 0;
Frame gLast;
Clock::time_point gLastFrameAt;
std::thread gClicker;
std::atomic<bool> gStopping{false};

// A screenshot asked for: taken at the next frame, on the main thread.
struct Shot {
    bool wanted = false;
    bool taken = false;
    Frame buffer;
    Frame screen;
    std::string reason;
};
Shot gShot;
std::condition_variable gShotTaken;

// The status a failed step ends the program with.
constexpr int kStepFailed = 97;

void WriteTrace(bool ownHandle)
{
    const char* trace = std::getenv("VL_TEST_HARNESS_TRACE");
    FILE* file = trace ? std::fopen(trace, "w") : nullptr;
    if (!file)
        return;
    std::fprintf(file, "hook saw [%s], quit %s\n", gSeen.c_str(), ownHandle ? "with its handle" : "?");
    std::fclose(file);
}

void WriteFrameTo(const char* path, const Frame& frame)
{
    FILE* file = path && frame.width > 0 ? std::fopen(path, "wb") : nullptr;
    if (!file)
        return;
    std::fprintf(file, "P6\n%d %d\n255\n", frame.width, frame.height);
    for (uint32_t pixel : frame.pixels) {
        unsigned char rgb[3] = {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)};
        std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
}

void WriteFrame(const char* variable, const Frame& frame)
{
    WriteFrameTo(std::getenv(variable), frame);
}

void Report(const std::string& line)
{
    const char* path = std::getenv("VL_TEST_HARNESS_REPORT");
    FILE* file = path ? std::fopen(path, "a") : nullptr;
    if (!file)
        return;
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
}

// A step that cannot be done: the run is of no use any more, so the
// program ends at once, with its report saying why.
[[noreturn]] void Fail(const std::string& step, const std::string& why)
{
    Report("failed: " + step + ": " + why);
    std::fprintf(stderr, "harness: the step \"%s\" failed: %s\n", step.c_str(), why.c_str());
    std::fflush(nullptr);
    _exit(kStepFailed);
}

// Waits until a frame has come and then none for a while; false when the
// game ends first or nothing settles.
bool WaitUntilSettled(int framesBefore)
{
    auto end = Clock::now() + kGiveUp;
    while (!gStopping && Clock::now() < end) {
        {
            std::lock_guard<std::mutex> lock(gLock);
            if (gFrames > framesBefore && Clock::now() - gLastFrameAt >= kSettled)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int FrameCount()
{
    std::lock_guard<std::mutex> lock(gLock);
    return gFrames;
}

void PushMouse(Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}

void Click(int x, int y)
{
    if (!WaitUntilSettled(0))
        return;
    {
        std::lock_guard<std::mutex> lock(gLock);
        WriteFrame("VL_TEST_HARNESS_CLICK_FRAME", gLast);
    }
    int frames = FrameCount();
    PushMouse(SDL_MOUSEMOTION, x, y);
    // The button lights up under the mouse before it is pressed.
    if (!WaitUntilSettled(frames))
        return;
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
}

void PushKey(SDL_Keycode sym, SDL_Scancode scancode)
{
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }
}

bool PushNamedKey(const std::string& name)
{
    const struct {
        const char* name;
        SDL_Keycode sym;
        SDL_Scancode scancode;
    } keys[] = {
        {"tab", SDLK_TAB, SDL_SCANCODE_TAB},         {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
        {"return", SDLK_RETURN, SDL_SCANCODE_RETURN}, {"left", SDLK_LEFT, SDL_SCANCODE_LEFT},
        {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT},    {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE},
        {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
    };
    for (const auto& key : keys)
        if (name == key.name) {
            PushKey(key.sym, key.scancode);
            return true;
        }
    return false;
}

// One character at a time (all the bytes of a UTF-8 one), as a keyboard types them.
void PushText(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        size_t length = 1;
        while (i + length < text.size() && (uint8_t(text[i + length]) & 0xC0) == 0x80 && length < 4)
            ++length;
        text.copy(event.text.text, length, i);
        i += length;
        SDL_PushEvent(&event);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// "X,Y X2,Y2 ...": the points of a drag; empty when a word is no point.
std::vector<std::pair<int, int>> ReadPoints(const std::string& text)
{
    std::vector<std::pair<int, int>> points;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        int x = 0, y = 0;
        char end = 0;
        if (std::sscanf(word.c_str(), "%d,%d%c", &x, &y, &end) != 2)
            return {};
        points.emplace_back(x, y);
    }
    return points;
}

// Presses at the first point, passes through every next one in ten moves
// and releases at the last.
void Drag(const std::vector<std::pair<int, int>>& points)
{
    auto [x, y] = points.front();
    PushMouse(SDL_MOUSEMOTION, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    for (size_t next = 1; next < points.size(); ++next) {
        const auto [toX, toY] = points[next];
        for (int step = 1; step <= 10; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            PushMouse(SDL_MOUSEMOTION, x + (toX - x) * step / 10, y + (toY - y) * step / 10);
        }
        x = toX;
        y = toY;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
}

// Waits until the program has taken every pushed event from SDL's queue, so
// that a loaded machine cannot make the screen look settled before the
// program has seen the last step; false when it never does.
bool WaitUntilTaken()
{
    auto end = Clock::now() + kGiveUp;
    while (!gStopping && Clock::now() < end) {
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// After a step: the program has taken its events and drawn a frame since
// (it draws only once no event waits), or a while has passed for a step
// that changes nothing on the screen. A loaded machine can keep the program
// from drawing for longer than the settling time.
void WaitUntilShown()
{
    if (!WaitUntilTaken())
        return;
    int frames = FrameCount();
    auto end = Clock::now() + std::chrono::seconds(3);
    while (!gStopping && Clock::now() < end && FrameCount() <= frames)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}


constexpr auto kAnswerLimit = std::chrono::seconds(10);

void Press(int x, int y)
{
    PushMouse(SDL_MOUSEMOTION, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
}

// The point is asked on the main thread: one where a press reaches the
// window, in the screen's coordinates, which are the window's while the
// picture fills it one to one.
void ClickOn(const std::string& step, const std::string& name)
{
    std::optional<std::pair<int, int>> point = harness::ClickPoint(name, kAnswerLimit);
    if (!point)
        Fail(step, "no shown window named " + name + " takes a click");
    Report("click " + name + " at " + std::to_string(point->first) + "," + std::to_string(point->second));
    Press(point->first, point->second);
    WaitUntilTaken();
}

// path X,Y X2,Y2 ...: the drag without waiting for the screen to settle.
void DragPath(const std::string& step, const std::string& rest)
{
    const auto points = ReadPoints(rest);
    if (points.size() < 2)
        Fail(step, "needs two points or more");
    Drag(points);
    WaitUntilTaken();
}

// The vineyard's tool button for a need's letter; null for none.
const char* VineyardTool(char need)
{
    switch (need) {
    case 'w':
        return "water";
    case 's':
        return "grapeseeds";
    case 'f':
        return "fertilizer";
    case 'h':
        return "hoe";
    case 't':
        return "trim";
    default:
        return nullptr;
    }
}

// One look at the vineyard: the first need that waits for the player is
// given to the worker (its tool, then its row); false when none waits.
bool ServeAVineyardNeed(const std::string& step)
{
    std::optional<std::string> rows = harness::GameValue("vineyard:rows", std::chrono::seconds(2));
    std::istringstream words(rows ? *rows : "");
    std::string row;
    while (words >> row) {
        int x = 0, y = 0;
        char needs[16] = {};
        if (std::sscanf(row.c_str(), "%d,%d:%15s", &x, &y, needs) != 3)
            continue;
        for (const char* need = needs; *need; ++need)
            if (const char* tool = VineyardTool(*need)) {
                ClickOn(step, tool);
                Press(x, y);
                WaitUntilTaken();
                return true;
            }
    }
    return false;
}

enum class TendUntil { kEnd, kTime, kRound };

void Tend(const std::string& step, const std::string& rest, TendUntil until)
{
    const bool untilTheEnd = until == TendUntil::kEnd;
    const double seconds = std::atof(rest.c_str());
    if (seconds <= 0)
        Fail(step, "cannot read the time");
    const auto limit = std::chrono::seconds(2);
    const auto end = Clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    auto lastNext = Clock::now() - std::chrono::seconds(10);
    while (!gStopping && Clock::now() < end) {
        if (untilTheEnd && harness::WindowRect("finish_ok", limit))
            return;
        if (until == TendUntil::kRound) {
            std::optional<std::string> rows = harness::GameValue("vineyard:rows", limit);
            if (rows && !rows->empty())
                return;
        }
        // A lesson's note is read for a second before its Next.
        if (harness::WindowRect("tutorial_next", limit)) {
            if (Clock::now() - lastNext > std::chrono::milliseconds(1000)) {
                ClickOn(step, "tutorial_next");
                lastNext = Clock::now();
            }
        } else if (until != TendUntil::kRound && ServeAVineyardNeed(step)) {
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (until != TendUntil::kTime && !gStopping)
        Fail(step, untilTheEnd ? "the round did not end in time" : "the round did not start in time");
}

// Splits "NAME TEXT" at its first space.
std::pair<std::string, std::string> NameAndText(const std::string& rest)
{
    const size_t space = rest.find(' ');
    if (space == std::string::npos)
        return {rest, ""};
    return {rest.substr(0, space), rest.substr(space + 1)};
}

// Whether the condition holds now; what was seen goes to seen.
bool Holds(const std::string& kind, const std::string& rest, std::string& seen)
{
    const auto limit = std::chrono::seconds(2);
    const auto [name, text] = NameAndText(rest);
    if (kind == "window" || kind == "gone") {
        const bool shown = harness::WindowRect(rest, limit).has_value();
        seen = shown ? "shown" : "not shown";
        return shown == (kind == "window");
    }
    if (kind == "text" || kind == "value") {
        std::optional<std::string> value =
            kind == "text" ? harness::WindowText(name, limit) : harness::GameValue(name, limit);
        seen = value ? "\"" + *value + "\"" : "nothing";
        return value && *value == text;
    }
    seen = "no such line";
    return harness::LogHas(rest);
}

// wait SECONDS KIND REST: polls the condition until it holds or the time is up.
void WaitFor(const std::string& step, const std::string& rest)
{
    std::istringstream words(rest);
    double seconds = 0;
    std::string kind;
    words >> seconds >> kind;
    std::string condition;
    std::getline(words >> std::ws, condition);
    if (seconds <= 0 || condition.empty() ||
        (kind != "window" && kind != "gone" && kind != "text" && kind != "value" && kind != "log"))
        Fail(step, "cannot read the condition");
    const auto end = Clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    std::string seen;
    while (!Holds(kind, condition, seen)) {
        if (gStopping)
            return;
        if (Clock::now() >= end)
            Fail(step, "not within the time (seen: " + seen + ")");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void Note(const std::string& step, const std::string& name)
{
    std::optional<std::string> value = harness::GameValue(name, kAnswerLimit);
    if (!value)
        Fail(step, "the game has no value " + name);
    Report("note " + name + "=" + *value);
}

void PushClose()
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
}

// shot SCREEN BUFFER: the next frame (one is asked for) and the window's
// pixels right after it was presented.
void TakeShot(const std::string& step, const std::string& rest)
{
    const auto [screenPath, bufferPath] = NameAndText(rest);
    if (screenPath.empty() || bufferPath.empty())
        Fail(step, "needs two paths");
    {
        std::lock_guard<std::mutex> lock(gLock);
        gShot = Shot();
        gShot.wanted = true;
    }
    if (!harness::AskForFrame(kAnswerLimit))
        Fail(step, "the program took no request for a frame");
    std::unique_lock<std::mutex> lock(gLock);
    if (!gShotTaken.wait_for(lock, kAnswerLimit, [] { return gShot.taken; }))
        Fail(step, "no frame came");
    if (!gShot.reason.empty())
        Fail(step, gShot.reason);
    WriteFrameTo(screenPath.c_str(), gShot.screen);
    WriteFrameTo(bufferPath.c_str(), gShot.buffer);
}

// On the main thread, with the frame just presented kept in gLast.
void TakeWantedShot()
{
    if (!gShot.wanted || gShot.taken)
        return;
    gShot.buffer = gLast;
    gShot.screen.width = gLast.width;
    gShot.screen.height = gLast.height;
    harness::CaptureWindow(gLast.width, gLast.height, gShot.screen.pixels, gShot.reason);
    gShot.taken = true;
    gShotTaken.notify_all();
}

// A quick press and release, as a player clicks grape after grape.
void Tap(int x, int y)
{
    PushMouse(SDL_MOUSEMOTION, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
}

// "a,b,c" as numbers.
std::vector<int> ReadKinds(const std::string& text)
{
    std::vector<int> kinds;
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ','))
        kinds.push_back(std::atoi(part.c_str()));
    return kinds;
}

// press-grapes SECONDS: while the press waits for its next line and no
// grape is picked, the next swap's two grapes are clicked in their cells'
// middles (60 pixels a cell, column 0 on the right).
void PressGrapes(const std::string& step, const std::string& rest)
{
    const auto end = Clock::now() + std::chrono::milliseconds(int(std::atof(rest.c_str()) * 1000));
    const bool awhile = rest.find(" for") != std::string::npos;
    int swaps = 0;
    while (!gStopping) {
        if (harness::WindowRect("finish_combining", std::chrono::seconds(2)) || (awhile && Clock::now() >= end)) {
            Report("swapped " + std::to_string(swaps) + " times");
            return;
        }
        if (Clock::now() >= end)
            Fail(step, "no summary within the time");
        const std::optional<std::string> value = harness::GameValue("combining", std::chrono::seconds(2));
        std::istringstream words(value ? *value : "");
        int state = -1, selected = 1, right = 0, top = 0;
        std::string corner, order, rows;
        words >> state >> selected >> corner >> order >> rows;
        if (state == 2 && !selected && std::sscanf(corner.c_str(), "%d,%d", &right, &top) == 2) {
            std::vector<std::vector<int>> board;
            std::istringstream lines(rows);
            std::string line;
            while (std::getline(lines, line, '/'))
                board.push_back(line == "-" ? std::vector<int>() : ReadKinds(line));
            if (board.size() == 11)
                if (auto swap = NextPressSwap(board, ReadKinds(order))) {
                    for (const PressCell& cell : {swap->first, swap->second})
                        Tap(right - 60 * cell.column - 30, top + 60 * cell.row + 30);
                    WaitUntilTaken();
                    ++swaps;
                }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

// The steps that find their way by what the program shows; false for a
// verb of the others.
bool PlayProgramStep(const std::string& line, const std::string& verb, const std::string& rest)
{
    int x = 0, y = 0;
    if (verb == "move" && std::sscanf(rest.c_str(), "%d,%d", &x, &y) == 2)
        PushMouse(SDL_MOUSEMOTION, x, y);
    else if (verb == "path")
        DragPath(line, rest);
    else if (verb == "click-on")
        ClickOn(line, rest);
    else if (verb == "wait")
        WaitFor(line, rest);
    else if (verb == "pause" && std::atof(rest.c_str()) > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(int(std::atof(rest.c_str()) * 1000)));
    else if (verb == "note")
        Note(line, rest);
    else if (verb == "tend")
        Tend(line, rest, TendUntil::kEnd);
    else if (verb == "tend-for")
        Tend(line, rest, TendUntil::kTime);
    else if (verb == "tend-lesson")
        Tend(line, rest, TendUntil::kRound);
    else if (verb == "close")
        PushClose();
    else if (verb == "shot")
        TakeShot(line, rest);
    else if (verb == "press-grapes")
        PressGrapes(line, rest);
    else
        return false;
    if (!gStopping)
        Report("ok: " + line);
    return true;
}

// One step; false when the list ends here (the game ended, or a step
// that cannot be read).
bool PlayStep(const std::string& line)
{
    std::string verb = line.substr(0, line.find(' '));
    std::string rest = line.size() > verb.size() ? line.substr(verb.size() + 1) : "";
    if (!WaitUntilTaken())
        return false;
    if (PlayProgramStep(line, verb, rest))
        return true;
    // Keys go to the focused window whatever the screen shows; a career
    // redraws every tick and never settles. A screen that does not settle
    // ends the run with its reason, where it once hung until the limit.
    const bool keys = verb == "type" || verb == "key";
    if (!keys && !WaitUntilSettled(0)) {
        if (gStopping)
            return false;
        Fail(line, "the screen did not settle");
    }
    int x = 0, y = 0;
    bool read = true;
    if (verb == "click" && std::sscanf(rest.c_str(), "%d,%d", &x, &y) == 2) {
        Press(x, y);
    } else if (verb == "drag" && ReadPoints(rest).size() >= 2) {
        Drag(ReadPoints(rest));
    } else if (verb == "type") {
        PushText(rest);
    } else if (verb == "key") {
        read = PushNamedKey(rest);
    } else if (verb == "frame") {
        std::lock_guard<std::mutex> lock(gLock);
        WriteFrameTo(rest.c_str(), gLast);
    } else {
        read = false;
    }
    if (!read) {
        std::fprintf(stderr, "harness: cannot read the step \"%s\"\n", line.c_str());
        return false;
    }
    if (verb != "frame")
        WaitUntilShown();
    return true;
}

// Each step waits until the program has taken the last step's events and,
// but for the steps that find their way by what the program shows, then
// no frame came for a while (the screen has settled); a step that cannot be
// read ends the list. "steps-from PATH" plays the lines read from the file
// (a pipe a test writes as it goes) until its end, then goes on.
void PlaySteps(std::istream& lines)
{
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        if (line.rfind("steps-from ", 0) == 0) {
            std::ifstream more(line.substr(11));
            if (!more)
                Fail(line, "cannot open it");
            PlaySteps(more);
            if (!gStopping)
                Report("ok: " + line);
            continue;
        }
        if (!PlayStep(line))
            return;
    }
}

void PlayStepList(std::string steps)
{
    std::istringstream lines(steps);
    PlaySteps(lines);
}

void StartClickerOnce()
{
    if (gClicker.joinable())
        return;
    if (const char* steps = std::getenv("VL_TEST_HARNESS_STEPS")) {
        gClicker = std::thread(PlayStepList, std::string(steps));
        return;
    }
    const char* where = std::getenv("VL_TEST_HARNESS_CLICK");
    int x = 0, y = 0;
    if (!where || std::sscanf(where, "%d,%d", &x, &y) != 2)
        return;
    gClicker = std::thread(Click, x, y);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* TestHook(const char** commandLine)
{
    gSeen = *commandLine;
    if (const char* line = std::getenv("VL_TEST_HARNESS_LINE"))
        *commandLine = line;
    return &gHandle;
}

extern "C" __attribute__((visibility("default"))) void TestFrame(void* handle, const uint32_t* pixels, int width,
                                                                 int height, int pitchPixels)
{
    if (handle != &gHandle || !pixels || width <= 0 || height <= 0)
        return;
    {
        std::lock_guard<std::mutex> lock(gLock);
        ++gFrames;
        gLastFrameAt = Clock::now();
        gLast.width = width;
        gLast.height = height;
        gLast.pixels.resize(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                gLast.pixels[size_t(y) * size_t(width) + size_t(x)] =
                    pixels[size_t(y) * size_t(pitchPixels) + size_t(x)];
        TakeWantedShot();
    }
    harness::ServeMainThread();
    // The window system is up once frames are presented.
    StartClickerOnce();
}

// The title screen's dust and other ambient motion would keep frames coming,
// and no screen would settle: they are held unless $VL_TEST_HARNESS_MOTION
// is "run".
extern "C" __attribute__((visibility("default"))) int TestHoldsMotion(void* handle)
{
    const char* motion = std::getenv("VL_TEST_HARNESS_MOTION");
    return handle == &gHandle && !(motion && std::string(motion) == "run");
}

extern "C" __attribute__((visibility("default"))) void TestQueries(void* handle, const TTestQueries* queries)
{
    if (handle == &gHandle)
        harness::SetQueries(queries);
}

// The main thread's idle turn: the step player's questions are answered here.
extern "C" __attribute__((visibility("default"))) void TestIdle(void* handle)
{
    if (handle == &gHandle)
        harness::ServeMainThread();
}

extern "C" __attribute__((visibility("default"))) void TestLog(void* handle, const char* line)
{
    if (handle == &gHandle)
        harness::NoteLogLine(line);
}

extern "C" __attribute__((visibility("default"))) void TestQuit(void* handle)
{
    gStopping = true;
    harness::StopAsking();
    if (gClicker.joinable())
        gClicker.join();
    WriteTrace(handle == &gHandle);
    std::lock_guard<std::mutex> lock(gLock);
    WriteFrame("VL_TEST_HARNESS_FRAME", gLast);
}

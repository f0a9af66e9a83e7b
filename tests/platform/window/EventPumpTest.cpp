/*
 * Feeds the platform's event loop with SDL events, pending flags, posted messages and a clock
 * moved by hand, and checks what each GetNextEvent call returns. The push helpers fill SDL's real
 * queue, and Next and NextEvents drain it into plain values that compare as whole sequences. Most
 * tests run their body inside RunPump, which sets a windowed display, empties the queue and
 * freezes the clock first. The order and the number of calls are part of what is tested, since one
 * input can take several calls to be reported in full.
 */
#include "platform/app/EngineFixture.h"

#include "core/base/TAnimTask.h"
#include "core/base/TTask.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/host/TGameState.h"
#include "platform/host/TGameStateHandler.h"
#include "platform/app/TPlatform.h"
#include "platform/display/DisplayHardware.h"
#include "platform/renderer/TDXContext.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/renderer/TRenderer.h"
#include "platform/sound/TSoundManager.h"

#include <SDL.h>

#include "lua.h"

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// The time that FakeNow returns. It is shared by the tests in this program, so RunPump sets it to
// 1000 before each body; a test moves time by adding to it.
uint32_t gNow = 0;
uint32_t FakeNow()
{
    return gNow;
}

// The fields of a platform event that the tests compare. The defaulted equality covers all five,
// so a wrong position or modifier fails a sequence as surely as a wrong type.
struct TOut {
    int type;
    int code;
    int x;
    int y;
    int modifiers;
    bool operator==(const TOut&) const = default;
};

// GoogleTest finds this operator and prints the fields when a comparison fails, instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const TOut& e)
{
    return out << "{" << e.type << "," << e.code << "," << e.x << "," << e.y << "," << e.modifiers << "}";
}

TOut Next(TPlatform* platform)
{
    TPlatformEvent event;
    // Marks the event as unset, so a call that did not fill it in would show up as type -1.
    event.type = -1;
    platform->GetNextEvent(&event);
    return {event.type, event.code, event.x, event.y, event.modifiers};
}

// Makes exactly count calls and does not stop at an idle one. Idle calls have effects of their
// own, such as running tasks and sleeping, so the count matters.
std::vector<TOut> NextEvents(TPlatform* platform, int count)
{
    std::vector<TOut> events;
    for (int i = 0; i < count; ++i)
        events.push_back(Next(platform));
    return events;
}

// kIdle is what a call gives when nothing is waiting. kNone means that the call took an input
// which has no event to report, at least not yet.
const TOut kIdle{kEventIdle, 0, 0, 0, 0};
const TOut kNone{kEventNone, 0, 0, 0, 0};

// Queues the event as if the window system had sent it, without changing the real window. The id
// names the window that the event is for.
void PushWindowEvent(SDL_Window* window, Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = what;
    SDL_PushEvent(&event);
}

void PushMotion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

// SDL carries the press both in the event's type and in its state, so the two are set together and
// cannot disagree.
void PushButton(Uint8 button, bool press, int x, int y)
{
    SDL_Event event{};
    event.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = press ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// No pointer position is filled in. The tests expect wheel events to carry the position of the
// last mouse event.
void PushWheel(int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.x = x;
    event.wheel.y = y;
    event.wheel.direction = direction;
    SDL_PushEvent(&event);
}

// The modifiers travel in the event itself. The mouse events have no such field, which is why the
// mouse test sets SDL's global modifier state instead.
void PushKey(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod, bool press = true)
{
    SDL_Event event{};
    event.type = press ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = press ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

void PushText(const char* text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the array holds. The event was zeroed, so the text stays
    // terminated even when it is cut.
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
}

void PushDisplayEvent(Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_DISPLAYEVENT;
    event.display.event = what;
    SDL_PushEvent(&event);
}

// Takes out what the window system queued by itself (after the window was
// shown or resized), up to two idle calls in a row.
void Drain(TPlatform* platform)
{
    // Any event other than idle starts the count of idles again. The limit of 100 calls keeps a
    // queue that never falls idle from hanging the test.
    for (int idles = 0, calls = 0; idles < 2 && calls < 100; ++calls)
        idles = Next(platform).type == kEventIdle ? idles + 1 : 0;
}

// The engine with its display set and its queue drained.
class EventPumpTest : public EngineTest {
protected:
    void RunPump(TBody body)
    {
        // Starts the engine and runs the body within it. The draining is done on the engine's own
        // clock; FakeNow takes over afterwards, just before the body.
        Run("", [&](TPlatform* platform) {
            platform->SetDisplay(1024, 768, false);
            Drain(platform);
            // The clock stands still unless a test moves it: on a loaded machine
            // the mouse would otherwise rest long enough between events to hover.
            platform->GetData()->mSystemClock = &FakeNow;
            gNow = 1000;
            body(platform);
        });
    }
};

TEST_F(EventPumpTest, PendingWindowStatesComeFirstInTheirFixedOrder)
{
    RunPump([](TPlatform* platform) {
        TPlatformData* data = platform->GetData();
        // All six flags are raised together, so the order of the events can only come from the
        // loop and not from the order of setting.
        data->mPendingClose = data->mPendingRepaint = data->mPendingActivate = data->mPendingAppActivate = true;
        data->mPendingMouseLeave = data->mPendingDisplayChanged = true;
        PushKey(SDL_SCANCODE_A, SDLK_a, KMOD_NONE);
        // The window's and the application's activation have a flag each, hence two activate
        // events. The key is read once the six flags are used up, and its code is the upper-case
        // letter although the key symbol is SDLK_a.
        const std::vector<TOut> expected = {
            {kEventActivate, 1, 0, 0, 0}, {kEventDisplayChanged, 0, 0, 0, 0}, {kEventRepaint, 0, 0, 0, 0},
            {kEventActivate, 1, 0, 0, 0}, {kEventClose, 0, 0, 0, 0},        {kEventMouseLeave, 0, 0, 0, 0},
            {kEventKeyDown, 'A', 0, 0, 0}, kIdle,
        };
        EXPECT_EQ(NextEvents(platform, 8), expected);
    });
}

TEST_F(EventPumpTest, TheCloseButtonGivesOneCloseRequestAndLeavesTheWindowOpen)
{
    RunPump([](TPlatform* platform) {
        PushWindowEvent(platform->GetData()->mMainWindow, SDL_WINDOWEVENT_CLOSE);
        // The call that reads the SDL event only raises the pending flag and gives kNone. The next
        // call reports the close, and the idles after it show that it is reported once.
        const std::vector<TOut> expected = {kNone, {kEventClose, 0, 0, 0, 0}, kIdle, kIdle};
        EXPECT_EQ(NextEvents(platform, 4), expected);
        // The close is a request to the game; the loop itself must not destroy the window.
        EXPECT_NE(platform->GetData()->mMainWindow, nullptr);
    });
}

TEST_F(EventPumpTest, ARepaintIsReportedAtOnceAndAgainThroughThePendingFlag)
{
    RunPump([](TPlatform* platform) {
        // Set by hand so that the last check can show that the repaint clears it.
        platform->GetData()->mHoverTracking = true;
        PushWindowEvent(platform->GetData()->mMainWindow, SDL_WINDOWEVENT_EXPOSED);
        const std::vector<TOut> expected = {{kEventRepaint, 0, 0, 0, 0}, {kEventRepaint, 0, 0, 0, 0}, kIdle};
        EXPECT_EQ(NextEvents(platform, 3), expected);
        EXPECT_FALSE(platform->GetData()->mHoverTracking);
    });
}

TEST_F(EventPumpTest, LosingTheFocusPausesTheSoundAndReportsBothActivations)
{
    RunPump([](TPlatform* platform) {
        SDL_Window* window = platform->GetData()->mMainWindow;
        PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
        // One focus event raises both activation flags: the first call gives kNone, and the next
        // two report the window's and the application's change with code 0.
        const std::vector<TOut> off = {kNone, {kEventActivate, 0, 0, 0, 0}, {kEventActivate, 0, 0, 0, 0}, kIdle};
        EXPECT_EQ(NextEvents(platform, 4), off);
        EXPECT_FALSE(platform->GetSoundManager()->IsActive());
        PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
        // The same sequence with code 1. The sound is active again by the time it has been read.
        const std::vector<TOut> on = {kNone, {kEventActivate, 1, 0, 0, 0}, {kEventActivate, 1, 0, 0, 0}, kIdle};
        EXPECT_EQ(NextEvents(platform, 4), on);
        EXPECT_TRUE(platform->GetSoundManager()->IsActive());
    });
}

TEST_F(EventPumpTest, TwoWindowActivationChangesBeforeThePumpRunsCancel)
{
    RunPump([](TPlatform* platform) {
        // Both changes happen with no call in between, and the state ends where it began, so there
        // is nothing to report.
        platform->GetData()->SetWindowActive(false);
        platform->GetData()->SetWindowActive(true);
        EXPECT_EQ(Next(platform), kIdle);
    });
}

TEST_F(EventPumpTest, MinimisingAndRestoring)
{
    RunPump([](TPlatform* platform) {
        TPlatformData* data = platform->GetData();
        PushWindowEvent(data->mMainWindow, SDL_WINDOWEVENT_MINIMIZED);
        // A single call is enough to set the flag and silence the sound; the two activate events
        // come afterwards. The flag is set although the display here is a window.
        EXPECT_EQ(Next(platform), kNone);
        EXPECT_TRUE(data->mMinimizedFullScreen);
        EXPECT_FALSE(platform->GetSoundManager()->IsActive());
        const std::vector<TOut> off = {{kEventActivate, 0, 0, 0, 0}, {kEventActivate, 0, 0, 0, 0}};
        EXPECT_EQ(NextEvents(platform, 2), off);
        PushWindowEvent(data->mMainWindow, SDL_WINDOWEVENT_RESTORED);
        // Restoring mirrors minimising: one empty call, then both activations with code 1.
        const std::vector<TOut> on = {kNone, {kEventActivate, 1, 0, 0, 0}, {kEventActivate, 1, 0, 0, 0}, kIdle};
        EXPECT_EQ(NextEvents(platform, 4), on);
        EXPECT_FALSE(data->mMinimizedFullScreen);
        EXPECT_TRUE(platform->GetSoundManager()->IsActive());
    });
}

TEST_F(EventPumpTest, TheClickThatActivatesTheWindowIsNotReported)
{
    RunPump([](TPlatform* platform) {
        TPlatformData* data = platform->GetData();
        data->mSystemClock = &FakeNow;
        gNow = 1000;
        PushWindowEvent(data->mMainWindow, SDL_WINDOWEVENT_FOCUS_LOST);
        // Takes the empty event and both deactivations, so the expected list below begins with the
        // press.
        NextEvents(platform, 3);
        // The press reaches the program before the focus does, as under X11.
        PushButton(SDL_BUTTON_LEFT, true, 10, 20);
        PushWindowEvent(data->mMainWindow, SDL_WINDOWEVENT_FOCUS_GAINED);
        PushButton(SDL_BUTTON_LEFT, false, 10, 20);
        PushButton(SDL_BUTTON_LEFT, true, 11, 21);  // within 400 ms, after the release: reported
        PushButton(SDL_BUTTON_LEFT, false, 11, 21);
        // The first press and the focus change give nothing by themselves, then come the two
        // activations. The release of the swallowed press is swallowed too. The clock has not
        // moved, so it is that release, and not the passing of time, that lets the second click
        // through.
        const std::vector<TOut> expected = {
            kNone, kNone, {kEventActivate, 1, 0, 0, 0}, {kEventActivate, 1, 0, 0, 0},
            kNone, {kEventMouseDown, 0, 11, 21, 0}, {kEventMouseUp, 0, 11, 21, 0},
        };
        EXPECT_EQ(NextEvents(platform, 7), expected);
    });
}

TEST_F(EventPumpTest, TheActivationFilterEndsAfter400Milliseconds)
{
    RunPump([](TPlatform* platform) {
        TPlatformData* data = platform->GetData();
        data->mSystemClock = &FakeNow;
        gNow = 5000;
        PushWindowEvent(data->mMainWindow, SDL_WINDOWEVENT_FOCUS_GAINED);  // already active: nothing changes
        PushButton(SDL_BUTTON_RIGHT, true, 5, 5);  // a click right after the focus came: the activating one
        EXPECT_EQ(NextEvents(platform, 2), std::vector<TOut>({kNone, kNone}));
        // At 399 ms the wheel is still filtered, and one millisecond later it is reported, so the
        // filter covers times strictly below 400.
        gNow += 399;
        PushWheel(0, 1);
        EXPECT_EQ(Next(platform), kNone);
        gNow += 1;
        PushWheel(0, 1);
        // The position 5, 5 comes from the swallowed press: a filtered click still updates the
        // known mouse position.
        EXPECT_EQ(Next(platform), (TOut{kEventMouseButton, kWheelAway, 5, 5, 0}));
    });
}

TEST_F(EventPumpTest, MouseButtonsAndTheWheel)
{
    RunPump([](TPlatform* platform) {
        // Mouse events take their modifiers from SDL's global state. It would outlast the test, so
        // it is put back at the end.
        SDL_SetModState(KMOD_LSHIFT);
        PushMotion(300, 200);
        PushButton(SDL_BUTTON_RIGHT, true, 301, 201);
        PushButton(SDL_BUTTON_RIGHT, false, 302, 202);
        PushButton(SDL_BUTTON_MIDDLE, true, 303, 203);
        PushButton(SDL_BUTTON_MIDDLE, false, 304, 204);
        PushButton(SDL_BUTTON_X1, true, 305, 205);
        PushButton(SDL_BUTTON_X1, false, 305, 205);
        PushButton(SDL_BUTTON_X2, true, 306, 206);
        PushButton(SDL_BUTTON_LEFT, true, 307, 207);
        PushButton(SDL_BUTTON_LEFT, false, 308, 208);
        PushWheel(0, 2);
        PushWheel(0, -1);
        PushWheel(0, 1, SDL_MOUSEWHEEL_FLIPPED);
        PushWheel(3, 0);
        // Shift is reported with presses of the left, right and middle buttons and with the wheel,
        // but not with moves, releases or the extra buttons. The release of the first extra button
        // gives nothing. A wheel step of 2 is one event, a flipped direction turns 1 into a step
        // toward the user, and a sideways step gives nothing.
        const std::vector<TOut> expected = {
            {kEventMouseMove, 0, 300, 200, 0},
            {kEventMouseButton, kRightButtonDown, 301, 201, kModShift},
            {kEventMouseButton, kRightButtonUp, 302, 202, 0},
            {kEventMouseButton, kMiddleButtonDown, 303, 203, kModShift},
            {kEventMouseButton, kMiddleButtonUp, 304, 204, 0},
            {kEventMouseButton, kExtraButton1Down, 305, 205, 0},
            kNone,
            {kEventMouseButton, kExtraButton2Down, 306, 206, 0},
            {kEventMouseDown, 0, 307, 207, kModShift},
            {kEventMouseUp, 0, 308, 208, 0},
            {kEventMouseButton, kWheelAway, 308, 208, kModShift},
            {kEventMouseButton, kWheelToward, 308, 208, kModShift},
            {kEventMouseButton, kWheelToward, 308, 208, kModShift},
            kNone,
            kIdle,
        };
        EXPECT_EQ(NextEvents(platform, 15), expected);
        SDL_SetModState(KMOD_NONE);
    });
}

TEST_F(EventPumpTest, WhileAMovieBlocksInputButtonsGiveNothing)
{
    RunPump([](TPlatform* platform) {
        // The press and the wheel step are still taken from the queue and come out as empty
        // events, so they do not pile up until the movie ends. Mouse moves pass as usual.
        platform->GetWindowManager()->mMovieBlocksInput = true;
        PushButton(SDL_BUTTON_LEFT, true, 1, 1);
        PushWheel(0, 1);
        PushMotion(2, 2);
        const std::vector<TOut> expected = {kNone, kNone, {kEventMouseMove, 0, 2, 2, 0}};
        EXPECT_EQ(NextEvents(platform, 3), expected);
    });
}

TEST_F(EventPumpTest, KeysBringTheirCharactersAndTextBecomesCharacters)
{
    RunPump([](TPlatform* platform) {
        // With Ctrl held the key brings a control character, the letter's place in the alphabet: A
        // gives 1.
        PushKey(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL);
        PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_NONE, false);
        // Two characters in one text event: the UTF-8 bytes c3 a9 stand for U+00E9, followed by z.
        // Each is handed out by its own call.
        PushText("\xc3\xa9z");
        const std::vector<TOut> narrow = {
            {kEventKeyDown, 'A', 0, 0, kModCtrl}, {kEventChar, 1, 0, 0, 0},    {kEventKeyUp, 17, 0, 0, 0},
            {kEventChar, 0xE9, 0, 0, 0},          {kEventChar, 'z', 0, 0, 0}, kIdle,
        };
        EXPECT_EQ(NextEvents(platform, 6), narrow);
        platform->GetData()->mUtf8Mode = true;
        // These two bytes decode to U+0416, which does not fit in one byte. In this mode
        // characters come as kEventCharWide.
        PushText("\xd0\x96");
        EXPECT_EQ(Next(platform), (TOut{kEventCharWide, 0x416, 0, 0, 0}));
        PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE);
        PushKey(SDL_SCANCODE_A, SDLK_a, KMOD_RCTRL);
        // The characters made from keys change to the wide type as well: Backspace brings 8, and A
        // with the right Ctrl brings 1 as with the left.
        const std::vector<TOut> wide = {
            {kEventKeyDown, 8, 0, 0, 0},
            {kEventCharWide, 8, 0, 0, 0},
            {kEventKeyDown, 'A', 0, 0, kModCtrl},
            {kEventCharWide, 1, 0, 0, 0},
        };
        EXPECT_EQ(NextEvents(platform, 4), wide);
    });
}

// The text that comes with a key pressed while Alt or Ctrl (but not both) is
// held is no character; the modifiers are those of the last key event.
TEST_F(EventPumpTest, TextTypedWhileAltOrCtrlIsHeldIsNoCharacter)
{
    RunPump([](TPlatform* platform) {
        PushKey(SDL_SCANCODE_A, SDLK_a, KMOD_LALT);
        PushText("a");
        PushKey(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL);
        PushText("1");
        PushKey(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, false);
        // Right Alt is the AltGr of many keyboards and types characters such as this one. Its text
        // must come through, although the key event shows just the Alt modifier.
        PushKey(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT);
        PushText("@");
        // Letting go of Alt gives an empty event here, and its cleared modifiers allow the text
        // that follows.
        PushKey(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE, false);
        PushText("\xc3\xa9");  // composed text after every key was let go
        // Two texts are dropped, the a after Alt+A and the 1 after Ctrl+1, and each still uses up
        // a call. The release of the 1 key carries Ctrl because its own event does.
        const std::vector<TOut> expected = {
            {kEventKeyDown, 'A', 0, 0, kModAlt}, kNone,
            {kEventKeyDown, '1', 0, 0, kModCtrl}, kNone,
            {kEventKeyUp, '1', 0, 0, kModCtrl},
            {kEventKeyDown, 'Q', 0, 0, kModAlt}, {kEventChar, '@', 0, 0, 0},
            kNone, {kEventChar, 0xE9, 0, 0, 0},
        };
        EXPECT_EQ(NextEvents(platform, int(expected.size())), expected);
    });
}

// The switch is made once the waiting input has been read: the key itself
// gives an empty event, the switch comes after it. Presses that undo each
// other before then make no switch.
TEST_F(EventPumpTest, AltEnterTogglesFullScreenAndAltF1TheStatistics)
{
    RunPump([](TPlatform* platform) {
        PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
        // Code 1 announces the change to full screen, and code 0 further down the change back.
        // IsFullScreen already agrees once the event has been handed out.
        EXPECT_EQ(NextEvents(platform, 2), (std::vector<TOut>{kNone, {kEventToggleFullScreen, 1, 0, 0, 0}}));
        EXPECT_TRUE(platform->IsFullScreen());
        // The switch makes the window system queue events of its own, which would disturb the next
        // expected list.
        Drain(platform);
        PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
        EXPECT_EQ(NextEvents(platform, 2), (std::vector<TOut>{kNone, {kEventToggleFullScreen, 0, 0, 0, 0}}));
        EXPECT_FALSE(platform->IsFullScreen());
        Drain(platform);
        // Four presses are read before the queue is empty. An even number leads back to the state
        // at the start, so the fifth call is idle and no toggle event comes.
        for (int press = 0; press < 4; ++press)
            PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
        EXPECT_EQ(NextEvents(platform, 5), (std::vector<TOut>{kNone, kNone, kNone, kNone, kIdle}));
        EXPECT_FALSE(platform->IsFullScreen());
        Drain(platform);
        EXPECT_FALSE(TRenderer::GetInstance()->IsDebugInfoShown());
        PushKey(SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT);
        // Unlike the full-screen switch, this one takes effect in the call that reads the key and
        // has no event of its own.
        EXPECT_EQ(Next(platform), kNone);
        EXPECT_TRUE(TRenderer::GetInstance()->IsDebugInfoShown());
    });
}

// A change of the desktop's display mode is read while the window is not
// active (an active full-screen game changed the mode itself).
TEST_F(EventPumpTest, TheDesktopIsReadAgainWhenItsModeChangesWhileTheWindowIsInactive)
{
    RunPump([](TPlatform* platform) {
        TDXContext& context = TDxDisplayHandler::GetInstance()->GetContext();
        ASSERT_FALSE(context.WindowDoesNotFit(1024, 768));
        // Makes the desktop smaller than the 1024 x 768 window. The context does not know it yet;
        // whether WindowDoesNotFit changes shows if the desktop was read again.
        DisplayHardware::Current()->SetDesktop({800, 600, 32, -1, 60});
        PushDisplayEvent(SDL_DISPLAYEVENT_CONNECTED);
        EXPECT_EQ(Next(platform), kNone);
        // The window is active, so the display event is consumed and the old desktop size still
        // counts.
        EXPECT_FALSE(context.WindowDoesNotFit(1024, 768));

        PushWindowEvent(platform->GetData()->mMainWindow, SDL_WINDOWEVENT_FOCUS_LOST);
        Drain(platform);
        // With the focus gone, the same change is picked up. A different kind of display event is
        // used here, so the reading does not depend on the connected event.
        PushDisplayEvent(SDL_DISPLAYEVENT_ORIENTATION);
        EXPECT_EQ(Next(platform), kNone);
        EXPECT_TRUE(context.WindowDoesNotFit(1024, 768));
    });
}

// Counts its runs in an integer owned by the test, which has to outlive the task.
class TCountingTask : public TTask {
public:
    explicit TCountingTask(int* runs) : mRuns(runs) {}
    // Ready for kind 0 and for no other, so a pass that asks for several kinds counts as one run.
    bool IsReady(int kind) override { return kind == 0; }
    bool Run() override
    {
        ++*mRuns;
        return true;
    }

private:
    int* mRuns;
};

TEST_F(EventPumpTest, AnIdleCallRunsTheFrameTasksAndTheSoundAndWaitsAMillisecond)
{
    RunPump([](TPlatform* platform) {
        int runs = 0;
        platform->AddTask(new TCountingTask(&runs));
        int updates = platform->GetSoundManager()->UpdateCount();
        // The real clock measures the wait, because the platform's own clock stands still.
        auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(Next(platform), kIdle);
        EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1));
        EXPECT_EQ(runs, 1);
        // One idle call must update the sound exactly once, as it runs the task once.
        EXPECT_EQ(platform->GetSoundManager()->UpdateCount(), updates + 1);
    });
}

// The window manager draws the tree: no frame is due after it.
void DrawTheTree()
{
    // Hands the window manager an idle event directly, without going through the loop. A failed
    // ASSERT in a helper leaves just the helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    TWindowManager* manager = TWindowManager::GetInstance();
    TPlatformEvent idle;
    MakePlatformEvent(&idle, kEventIdle, 0, 0, 0, 0);
    manager->HandleEvent(idle);
    ASSERT_FALSE(manager->IsDirty());
}

// Does nothing when it runs; it is there to give the loop a time to wake at.
class TWakeTask : public TAnimTask {
public:
    bool Update() override { return true; }
};

TEST_F(EventPumpTest, AnIdleCallSleepsUntilTheNextTaskIsDue)
{
    RunPump([](TPlatform* platform) {
        // The tree is drawn first because a frame that is still due would end the sleep before the
        // task's time.
        ASSERT_NO_FATAL_FAILURE(DrawTheTree());
        auto* task = new TWakeTask;
        platform->AddTask(task);
        // Due 8 ms from now, well above the one millisecond that an idle call waits at least, so
        // the two waits can be told apart.
        task->SetDelay(8, false, true, false);
        auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(Next(platform), kIdle);
        // The clock stands still: the whole 8 ms were slept.
        EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(8));
    });
}

// Notes the platform time of its one run.
class TAlarmTask : public TAnimTask {
public:
    bool Update() override
    {
        mRangAt = GetTime();
        // Stops itself after the first run, so the time noted above is not overwritten by a later
        // one.
        Stop();
        return true;
    }
    // Empty until the task has run; a plain number could not tell that apart from a run at time 0.
    std::optional<uint32_t> mRangAt;
};

// Idle calls until the condition holds (at most two seconds); the loop's
// sleeps meanwhile.
template <typename Done>
uint64_t SleepsUntil(TPlatform* platform, Done done)
{
    // The sleeps are counted as a difference, so earlier ones do not matter. The time limit uses
    // the real clock and would work even with the platform's clock frozen. Running into the limit
    // is not reported, so a caller has to check the condition itself.
    const uint64_t before = platform->GetData()->IdleSleeps();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < end)
        Next(platform);
    return platform->GetData()->IdleSleeps() - before;
}

// A still screen whose script waits for messages, as every dialog's does: the
// loop wakes for the task that is due, not every millisecond (counted in
// wake-ups, not time), and the script still looks on every pass.
TEST_F(EventPumpTest, AStillScreenWakesTheLoopOnlyWhenSomethingIsDue)
{
    RunPump([](TPlatform* platform) {
        ASSERT_NO_FATAL_FAILURE(DrawTheTree());
        TWindowManager* manager = TWindowManager::GetInstance();
        // The script loops for ever, and gLooks counts how often WaitForMessage returns to it. It
        // is a global so that the test can read it afterwards.
        ASSERT_TRUE(manager->RunScriptString(
            manager->GetScreen(), "return function() gLooks = 0 while true do WaitForMessage() gLooks = gLooks + 1 end end"));
        // The alarm can come due only if time passes, so the frozen clock is replaced here and put
        // back at the end.
        platform->GetData()->mSystemClock = &MonotonicMilliseconds;
        auto* alarm = new TAlarmTask;
        platform->AddTask(alarm);
        const uint32_t start = platform->GetTime();
        alarm->SetDelay(30, false, true, false);
        // Woken at its time (a few sleeps of the longest wait at most), never before.
        EXPECT_LE(SleepsUntil(platform, [&] { return alarm->mRangAt.has_value(); }), 4u);
        ASSERT_TRUE(alarm->mRangAt.has_value());
        EXPECT_GE(*alarm->mRangAt - start, 30u);
        const uint32_t held = platform->GetTime();
        // The alarm has stopped, so nothing is due for these 100 ms. A loop that woke each
        // millisecond would sleep about a hundred times, far above the limit of 12.
        const uint64_t sleeps = SleepsUntil(platform, [&] { return platform->GetTime() - held >= 100; });
        EXPECT_LE(sleeps, 12u);
        // Every pass that came was a look.
        lua_State* L = manager->GetScript()->GetState();
        lua_getglobal(L, "gLooks");
        // The script must have looked at least once for each sleep, so the longer sleeps come from
        // fewer passes and not from passes that skip the script.
        EXPECT_GE(lua_tonumber(L, -1), double(sleeps));
        lua_pop(L, 1);
        platform->GetData()->mSystemClock = &FakeNow;
    });
}

TEST_F(EventPumpTest, APostedQuitComesAfterWaitingMessagesAndASignalEndsTheGameToo)
{
    RunPump([](TPlatform* platform) {
        // Posted before the mouse moves, yet expected after it: a quit waits until the queued
        // input has been read. The idle that follows shows that it is reported once.
        platform->PostQuit(0);
        PushMotion(4, 4);
        const std::vector<TOut> expected = {{kEventMouseMove, 0, 4, 4, 0}, {kEventQuit, 0, 0, 0, 0}, kIdle};
        EXPECT_EQ(NextEvents(platform, 3), expected);
        SDL_Event quit{};
        // SDL's own quit event is what a termination signal becomes. It gives an empty event first
        // and then the same quit as a posted one.
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        EXPECT_EQ(NextEvents(platform, 2), std::vector<TOut>({kNone, {kEventQuit, 0, 0, 0, 0}}));
    });
}

TEST_F(EventPumpTest, HoverIsReportedWhenTheMouseRests)
{
    RunPump([](TPlatform* platform) {
        platform->GetData()->mSystemClock = &FakeNow;
        gNow = 100;
        // The rest begins here, at time 100, and is due to become a hover at 500.
        PushMotion(50, 60);
        EXPECT_EQ(Next(platform), (TOut{kEventMouseMove, 0, 50, 60, 0}));
        gNow += 300;
        PushMotion(52, 58);  // within the hover rectangle: the rest goes on
        Next(platform);
        // Time is now 499, which is 399 ms after the first move. The small move at 400 did not
        // start the rest again, or the hover would not come one millisecond later.
        gNow += 99;
        EXPECT_EQ(Next(platform), kIdle);
        gNow += 1;
        // The hover carries the latest position, 52, 58, and not the one where the rest began.
        EXPECT_EQ(Next(platform), (TOut{kEventMouseHover, 0, 52, 58, 0}));
        // The mouse is still resting, but a rest is reported once.
        EXPECT_EQ(Next(platform), kIdle);
        PushMotion(70, 60);  // out of the rectangle: a new rest starts
        Next(platform);
        // The new rest began at 500, so its hover comes at 900 and not at 899.
        gNow += 399;
        EXPECT_EQ(Next(platform), kIdle);
        gNow += 1;
        EXPECT_EQ(Next(platform), (TOut{kEventMouseHover, 0, 70, 60, 0}));
    });
}

TEST_F(EventPumpTest, TheMouseLeavingIsReportedOnlyWhenItWasTracked)
{
    RunPump([](TPlatform* platform) {
        SDL_Window* window = platform->GetData()->mMainWindow;
        // No mouse move has come in since the body began, so there is nothing to leave and the
        // event is dropped.
        PushWindowEvent(window, SDL_WINDOWEVENT_LEAVE);
        EXPECT_EQ(NextEvents(platform, 2), std::vector<TOut>({kNone, kIdle}));
        // The move starts the tracking. The leave is then read as an empty event and reported by
        // the next call, with the last known position.
        PushMotion(30, 40);
        PushWindowEvent(window, SDL_WINDOWEVENT_LEAVE);
        const std::vector<TOut> expected = {{kEventMouseMove, 0, 30, 40, 0}, kNone, {kEventMouseLeave, 0, 30, 40, 0}};
        EXPECT_EQ(NextEvents(platform, 3), expected);
        // Both kinds of tracking end with the leave; it takes another move to start them again.
        EXPECT_FALSE(platform->GetData()->mHoverTracking);
        EXPECT_FALSE(platform->GetData()->mLeaveTracking);
    });
}

// Stands in for a host that holds the game: it answers yes to the pause query and handles no
// events.
class THostPause : public TGameStateHandler {
public:
    bool HandleEvent(const char*, const char*) override { return false; }
    bool QueryPaused() override { return true; }
};

TEST_F(EventPumpTest, WhileAHostKeepsTheGamePausedOnlyQuitComesThrough)
{
    RunPump([](TPlatform* platform) {
        TGameState::GetInstance()->RegisterHandler(new THostPause);
        PushKey(SDL_SCANCODE_A, SDLK_a, KMOD_NONE);
        platform->GetData()->mPendingClose = true;
        // Neither the key nor the pending close gets through, and even the call with nothing to
        // report gives kNone in place of idle.
        EXPECT_EQ(NextEvents(platform, 3), std::vector<TOut>({kNone, kNone, kNone}));
        // Quit has to pass, or a game held by its host could not be ended.
        platform->PostQuit(0);
        EXPECT_EQ(Next(platform), (TOut{kEventQuit, 0, 0, 0, 0}));
    });
}

// Notes each announcement as key=value. It returns false like the other handler here, so it
// observes without claiming the event. The list belongs to the test and must outlive the handler.
class TRecorder : public TGameStateHandler {
public:
    explicit TRecorder(std::vector<std::string>* seen) : mSeen(seen) {}
    bool HandleEvent(const char* key, const char* value) override
    {
        mSeen->push_back(std::string(key) + "=" + value);
        return false;
    }

private:
    std::vector<std::string>* mSeen;
};

TEST_F(EventPumpTest, TheFirstCallAnnouncesLoadingAndThenTheSession)
{
    std::vector<std::string> seen;
    // Uses Run directly, because RunPump drains the queue and would use up the first calls that
    // are tested here.
    Run("", [&](TPlatform* platform) {
        TGameState::GetInstance()->RegisterHandler(new TRecorder(&seen));
        auto before = std::chrono::steady_clock::now();
        Next(platform);
        // The first call of a session holds for at least half a second, measured on the real
        // clock.
        EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
        Next(platform);
    });
    // Two calls give exactly two announcements, in this order. The list is declared outside Run,
    // so it can still be read after the engine has ended.
    EXPECT_EQ(seen, std::vector<std::string>({"loadbroadcast=0", "sessionready=0"}));
}

}  // namespace

namespace {

TEST_F(EventPumpTest, AScriptPostsTheQuitMessageAndTheWindowManagerTurnsItIntoQuit)
{
    RunPump([](TPlatform* platform) {
        TWindowManager* manager = platform->GetWindowManager();
        TWindowScript* script = manager->GetScript();
        // Posts two named messages and a plain number. The number does not make the script fail,
        // but it is not queued either, so the count below is two.
        ASSERT_EQ(script->DoLuaString("PostMessage(CreateNamedMessage(kButtonPress, 'ok')) "
                                      "PostMessage(CreateNamedMessage(kQuitNow, 'bye')) PostMessage(42)"),
                  0);
        EXPECT_EQ(manager->PostedMessageCount(), 2);
        TOut event = Next(platform);
        // Asking for the next event does not dispatch the script's messages, so the quit is not
        // visible yet.
        EXPECT_EQ(event, kIdle);
        TPlatformEvent idle;
        idle.type = kEventIdle;
        // Handling an idle event empties the message queue. The quit message is turned into a
        // posted quit on the way, which the next call to the loop then returns.
        manager->HandleEvent(idle);  // dispatched after the event
        EXPECT_EQ(manager->PostedMessageCount(), 0);
        EXPECT_EQ(Next(platform), (TOut{kEventQuit, 0, 0, 0, 0}));
    });
}

TEST_F(EventPumpTest, ScriptsReadSettings)
{
    RunPump([](TPlatform*) {
        SetSetting("speed", "3");
        TWindowScript* script = TWindowManager::GetInstance()->GetScript();
        // Joins four answers into one string: the stored 3, the fallback none for the absent
        // setting, then true and false for whether each is enabled. The last argument asks for one
        // result, which PopString takes from the stack.
        ASSERT_EQ(script->DoLuaString("return GetConfig('speed', 'none') .. GetConfig('absent', 'none') .. "
                                      "tostring(IsEnabled('speed')) .. tostring(IsEnabled('absent'))",
                                      -1, 1),
                  0);
        EXPECT_STREQ(script->PopString().CStr(), "3nonetruefalse");
    });
}

}  // namespace

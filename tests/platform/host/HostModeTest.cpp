/*
 * Runs the engine with a fake host's switch on its command line and checks what passes between the
 * two. Records queued with Send are handled while GetNextEvent is pumped, so a test pumps until
 * idle before it looks at the game state or at what Take brings back. Whether the host is asked
 * for the full screen, or its loss ends the game, depends on the mode switch given beside the
 * host's. The last fixture calls the message handler directly, with no engine around it.
 */
#include "platform/app/EngineFixture.h"
#include "FakeHost.h"
#include "FileLayerFixture.h"

#include "platform/host/HostMessages.h"
#include "platform/host/TGameState.h"
#include "platform/app/TPlatform.h"
#include "platform/window/TPlatformEvent.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/renderer/TRenderer.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace {

int NextEventType(TPlatform* platform)
{
    TPlatformEvent event;
    platform->GetNextEvent(&event);
    return event.type;
}

// The real clock shifted by five seconds, so platform time keeps running instead of standing at
// one value.
uint32_t LaterClock()
{
    return MonotonicMilliseconds() + 5000;
}

// Pumps until the pump goes idle, so that every waiting message is handled
// (the display must be set: until then the pump only tries to restore it).
// Inside a host the display handler refuses a display during the first
// second of platform time, so the platform's clock is moved past it.
void PumpUntilIdle(TPlatform* platform)
{
    // Once the display is ready, a further call in the same test leaves both clock and display as
    // they are.
    if (!TRenderer::GetInstance()->GetDisplayHandler()->IsReady()) {
        platform->GetData()->mSystemClock = &LaterClock;
        platform->SetDisplay(1024, 768, false);
    }
    // The events are taken and dropped here; the limit of 100 ends a test whose pump never goes
    // idle.
    for (int calls = 0; calls < 100 && NextEventType(platform) != kEventIdle; ++calls) {
    }
}

// A named function can take a braced list as its second record, which the == operator cannot.
bool Same(const THostRecord& a, const THostRecord& b)
{
    return a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

// The host exists before the engine starts, so a test can queue records ahead of Run, and it is
// still there when the engine shuts down.
class HostModeTest : public EngineTest {
protected:
    TFakeHost mHost;
};

TEST_F(HostModeTest, TheHostsCodesBecomeTheWindowMessageStateAndForwardsGoBackToIt)
{
    Run(mHost.Switch(), [&](TPlatform* platform) {
        mHost.Send(kHostUserMessage, 4);
        mHost.Send(kHostForwardMessage, 11, 0xFFFFFFFE);
        // The quiet message must leave no trace: the state stays at 4 although this record carries
        // 5, and only the forward comes back.
        mHost.Send(kHostQuietMessage, 5, 6);
        PumpUntilIdle(platform);
        EXPECT_STREQ(TGameState::GetInstance()->GetState("windowmessage").CStr(), "4");
        std::vector<THostRecord> back = mHost.Take();
        ASSERT_EQ(back.size(), 1u);
        EXPECT_TRUE(Same(back[0], {kHostForwardMessage, 11, 0xFFFFFFFE}));
        // The code is read as a signed 32-bit number, so all bits set is stored as -1.
        mHost.Send(kHostUserMessage, 0xFFFFFFFF);
        PumpUntilIdle(platform);
        EXPECT_STREQ(TGameState::GetInstance()->GetState("windowmessage").CStr(), "-1");
    });
}

TEST_F(HostModeTest, InAHostWindowTheDisplayIsScaledToTheHostsWidthAndNeverFullScreen)
{
    mHost.Send(kHostSizeMessage, 0, 640 | 480 << 16);
    Run(mHost.Switch(), [&](TPlatform* platform) {
        platform->SetDisplay(1024, 768, true);
        float scale = 0.0f;
        EXPECT_TRUE(platform->GetData()->GetViewportScale(&scale));
        // 640 / 1024 = 0.625, and 480 / 768 gives the same.
        EXPECT_FLOAT_EQ(scale, 0.625f);
        EXPECT_FLOAT_EQ(platform->GetData()->mSavedViewportScale, 0.625f);
        EXPECT_FALSE(platform->IsFullScreen());
        EXPECT_TRUE(mHost.Take().empty());  // a host window is asked nothing
    });
}

TEST_F(HostModeTest, AHostedPageIsAskedForTheFullScreenAndTheOwnDisplayStaysAWindow)
{
    Run("-pq=page " + mHost.Switch(), [&](TPlatform* platform) {
        platform->SetDisplay(1024, 768, true);
        // The two answers differ on purpose of the mode: the platform reports the state asked of
        // the page, the display handler that of its own window.
        EXPECT_TRUE(platform->IsFullScreen());
        EXPECT_FALSE(TRenderer::GetInstance()->GetDisplayHandler()->IsFullScreen());
        EXPECT_TRUE(platform->SetFullScreen(false));
        EXPECT_FALSE(platform->IsFullScreen());
        std::vector<THostRecord> asked = mHost.Take();
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_TRUE(Same(asked[0], {kHostUserMessage, 1, 0}));
        EXPECT_TRUE(Same(asked[1], {kHostUserMessage, 0, 0}));
    });
}

TEST_F(HostModeTest, AltReturnInAHostedPageAsksTheHostForTheOtherState)
{
    Run("-pq=page " + mHost.Switch(), [&](TPlatform* platform) {
        PumpUntilIdle(platform);
        // Drops whatever was sent during start-up, so that the two records counted below come from
        // the key presses.
        mHost.Take();
        for (int press = 0; press < 2; ++press) {
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.state = SDL_PRESSED;
            key.key.keysym.scancode = SDL_SCANCODE_RETURN;
            key.key.keysym.sym = SDLK_RETURN;
            // A pushed event does not change SDL's own keyboard state, so Alt has to travel in the
            // event itself.
            key.key.keysym.mod = KMOD_LALT;
            SDL_PushEvent(&key);
            PumpUntilIdle(platform);
        }
        std::vector<THostRecord> asked = mHost.Take();
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_TRUE(Same(asked[0], {kHostUserMessage, 1, 0}));
        EXPECT_TRUE(Same(asked[1], {kHostUserMessage, 0, 0}));
        EXPECT_FALSE(TRenderer::GetInstance()->GetDisplayHandler()->IsFullScreen());
    });
}

TEST_F(HostModeTest, AHostedPageOrATaskelGameWhoseHostHasGoneQuits)
{
    for (const char* mode : {"-pq=page", "-taskel"}) {
        // Each mode gets a host of its own because the loop closes it; mHost stays open for the
        // Kiv run below.
        TFakeHost host;
        Run(std::string(mode) + " " + host.Switch(), [&](TPlatform* platform) {
            EXPECT_NE(NextEventType(platform), kEventQuit) << mode;
            host.Close();
            // The loss is noticed by the very next call, with no other event in between.
            EXPECT_EQ(NextEventType(platform), kEventQuit) << mode;
        });
    }
    EXPECT_TRUE(LogHas("Host channel lost"));
    // A Kiv game inside a host window is not asked.
    Run("-kiv " + mHost.Switch(), [&](TPlatform* platform) {
        mHost.Close();
        EXPECT_NE(NextEventType(platform), kEventQuit);
    });
}

TEST_F(HostModeTest, WithoutAHostNothingIsSentAndNoHostMessageCanArrive)
{
    Run("", [&](TPlatform* platform) {
        // Without the switch there is no channel at all, and sending reports false instead of
        // needing one.
        EXPECT_EQ(GetHostChannel(), nullptr);
        EXPECT_FALSE(SendHostMessage(kHostForwardMessage, 1, 2));
        PumpUntilIdle(platform);
        EXPECT_STREQ(TGameState::GetInstance()->GetState("windowmessage").CStr(), "");
    });
}

TEST_F(HostModeTest, TheClipboardGivesBackWhatWasPutOnIt)
{
    Run("", [&](TPlatform* platform) {
        ASSERT_TRUE(platform->SetClipboardText("Grüner Veltliner 2004"));
        EXPECT_STREQ(platform->GetClipboardText().CStr(), "Grüner Veltliner 2004");
        TWindowScript* script = TWindowManager::GetInstance()->GetScript();
        // The final 1 leaves the script's one result for PopBool; the text it stored is then read
        // back through the platform, so both use the same clipboard.
        ASSERT_EQ(script->DoLuaString("return StringToClipboard('from a script')", -1, 1), 0);
        EXPECT_TRUE(script->PopBool());
        EXPECT_STREQ(platform->GetClipboardText().CStr(), "from a script");
    });
}

// Built on the file layer alone, so the messages below are handled while no game state exists.
class HostMessageLogTest : public FileLayerTest {};

TEST_F(HostMessageLogTest, AnUnknownHostMessageIsLoggedAndDropped)
{
    HandleHostMessage({99, 1, 2});
    HandleHostMessage({kHostUserMessage, 3, 0});  // no game state yet: nothing to reach
    EXPECT_TRUE(LogHas("Host message 99 ignored"));
}

}  // namespace

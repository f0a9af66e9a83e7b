// The rendering self-test on the display device: the offset it measures,
// that it runs once, and what it leaves on the screen.
#include "platform/renderer/RendererRig.h"

namespace {

class SelfTest : public RendererTest {
protected:
    SelfTest()
    {
        OpenWindow(64, 48);
        // A white screen, so that nothing of an earlier picture can pass for a probe's black texel.
        Renderer().FillRect(TRect(0, 0, 64, 48), TColor(1.0f, 1.0f, 1.0f, 1.0f));
    }

    bool ScreenIsOpaqueBlack()
    {
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                if (Rgb(x, y) != 0)
                    return false;
        return true;
    }
};

TEST_F(SelfTest, TheDeviceMeasuresTheFirstCandidate)
{
    // Any offset before the test is replaced by the measured one.
    State().mPixelOffset = 0.3f;
    Handler().TestRendering();
    EXPECT_TRUE(State().mSelfTestDone);
    EXPECT_EQ(State().mPixelOffset, -0.5f);
    EXPECT_TRUE(ScreenIsOpaqueBlack());
}

TEST_F(SelfTest, ACandidateWhoseSpriteMissedItsTexelsIsPassedOver)
{
    // The first sprite is drawn without its texture: a white square with no black texel.
    hardware->Faults().Inject(DisplayCall::kSetTexture, kErrGeneric, 1);
    Handler().TestRendering();
    EXPECT_EQ(State().mPixelOffset, float(1 * 0.1 - 0.5));
    EXPECT_FALSE(State().mDxBroken);
}

TEST_F(SelfTest, ItRunsOncePerProcess)
{
    Handler().TestRendering();
    State().mPixelOffset = 0.2f;
    Renderer().FillRect(TRect(0, 0, 64, 48), TColor(1.0f, 1.0f, 1.0f, 1.0f));
    std::string log = LogText();
    Handler().TestRendering();
    EXPECT_EQ(State().mPixelOffset, 0.2f);
    EXPECT_EQ(Rgb(10, 10), 0xFFFFFFu) << "nothing was drawn";
    EXPECT_EQ(LogText(), log);
    // A display rebuilt later keeps the measured offset.
    Handler().SetDisplay(64, 48, false, true, false, false);
    EXPECT_EQ(State().mPixelOffset, 0.2f);
}

TEST_F(SelfTest, ARenderTargetThatCannotBeginLeavesTheTestForLater)
{
    hardware->Faults().Inject(DisplayCall::kBeginScene, kErrGeneric, 1);
    State().mPixelOffset = 0.1f;
    Handler().TestRendering();
    EXPECT_FALSE(State().mSelfTestDone);
    EXPECT_EQ(State().mPixelOffset, 0.1f);
    EXPECT_EQ(Rgb(10, 10), 0xFFFFFFu) << "the screen is not cleared";
    Handler().TestRendering();
    EXPECT_TRUE(State().mSelfTestDone);
    EXPECT_EQ(State().mPixelOffset, -0.5f);
}

TEST_F(SelfTest, TexturesThatCannotBeHadEndTheTestForGood)
{
    struct Case {
        const char* name;
        DisplayCall call;
        bool screenCleared;
    };
    const Case cases[] = {
        {"the probe cannot be made", DisplayCall::kCreateTexture, false},
        {"the probe cannot be locked", DisplayCall::kLock, true},
    };
    for (const Case& c : cases) {
        TRenderer::DestroyInstance();
        OpenWindow(64, 48);
        Renderer().FillRect(TRect(0, 0, 64, 48), TColor(1.0f, 1.0f, 1.0f, 1.0f));
        State().mPixelOffset = 0.1f;
        hardware->Faults().Inject(c.call, kErrOutOfMemory, 1);
        Handler().TestRendering();
        EXPECT_TRUE(State().mSelfTestDone) << c.name;
        EXPECT_EQ(State().mPixelOffset, 0.1f) << c.name;
        EXPECT_EQ(ScreenIsOpaqueBlack(), c.screenCleared) << c.name;
    }
}

}  // namespace

// Animated sprites in the running engine on the test's clock: the default
// script's frames and timing, fades, parked coroutines woken by Pause, a
// sprite on a modal layer's clock under a dialog, two sprites sharing one
// texture, Die and RemoveSprite from the animation's own coroutine, run of
// another animation, waits where no yield is possible, and Random.
#include "core/windows/WindowFixture.h"

#include "ImageEncoders.h"

#include "core/animation/TAnimatedSprite.h"
#include "core/scripthost/TScript.h"
#include "core/xml/XmlEscape.h"

#include <png.h>

#include <set>

namespace {

// The colour of each of the six frames of the test sheet.
const uint32_t kFrameColours[6] = {0xC02020, 0x20C020, 0x2020C0, 0xC0C020, 0x20C0C0, 0xC020C0};

// A test writes its animation to the asset folder with PutAnimation, then builds sprites with
// Sprite inside RunWindows and moves time on with Step. Frames and Eval read back what the script
// did. Frame numbers read from a sprite start at 0, while the lists given to frames{} in the
// scripts start at 1.
class AnimatedSpriteTest : public WindowTest {
protected:
    // A sheet of six 8 x 8 frames side by side, each in its colour, with
    // registration point (2, 3); the animation shows the first count frames
    // and has the script (none: the default one).
    void PutAnimation(const std::string& name, int count, const char* script = nullptr)
    {
        TPngSpec spec;
        spec.width = 48;
        spec.height = 8;
        spec.colorType = PNG_COLOR_TYPE_RGB;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 48; ++x) {
                // Integer division gives each block of eight pixels one colour: x 0 to 7 is frame
                // 0, x 40 to 47 is frame 5.
                uint32_t rgb = kFrameColours[x / 8];
                spec.data.insert(spec.data.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
            }
        mTemp.Write("wd/assets/" + name + ".png", EncodePng(spec));
        std::string frames;
        // Frame i starts at x = 8 * i, so three frames lie at 0, 8 and 16. The sheet is 48 wide,
        // which limits count to 6.
        for (int i = 0; i < count; ++i)
            frames += "<frame x=\"" + std::to_string(8 * i) + "\" y=\"0\" w=\"8\" h=\"8\" regx=\"2\" regy=\"3\"/>";
        // The image is named without its folder because it lies beside the xml file: "anims/walk"
        // gives "walk". Without a slash rfind returns npos, npos + 1 wraps to 0 and the whole name
        // is kept.
        std::string leaf = name.substr(name.rfind('/') + 1);
        // The script travels inside a double-quoted attribute, so its special characters have to
        // be escaped. A null script leaves the element out altogether, which is what selects the
        // default script.
        std::string scriptElement =
            script ? std::string("<script luascript=\"") + XmlEscape(script).CStr() + "\"/>" : std::string();
        mTemp.Write("wd/assets/" + name + ".xml", "<sequence><img name=\"" + leaf + ".png\"/><framelist>" + frames +
                                                      "</framelist>" + scriptElement + "</sequence>");
    }

    static TAnimatedSpriteRef Sprite(const char* animation)
    {
        TAnimatedSpriteRef sprite = TAnimatedSprite::Create(0);
        // Textures are shared by name, so two calls with the same animation give two sprites on
        // one texture object.
        TAnimatedTextureRef texture = TAnimatedTexture::Get(animation, "", "");
        EXPECT_TRUE(texture) << animation;
        sprite->SetTexture(texture);
        return sprite;
    }

    // One pass of the platform's per-frame tasks, after the time moved on.
    static void Step(uint32_t ms = 0)
    {
        // The clock moves before the tasks run, so that a wait ending exactly at the new time is
        // already over in this pass. Step(0) runs the tasks with no time gone by.
        Advance(ms);
        TPlatform::GetInstance()->GetTaskList()->Run(0);
    }

    // The value of a Lua expression in the sprite's script.
    static double Eval(TAnimatedSprite& sprite, const std::string& expression)
    {
        TScript* script = sprite.GetLuaScript();
        // The expression is evaluated in the sprite's own script state, so it sees the globals
        // that the animation's functions have set. Its single result is left for PopNumber to
        // take.
        EXPECT_EQ(script->DoLuaString(("return " + expression).c_str(), -1, 1), 0) << expression;
        return script->PopNumber();
    }

    // The frames a sprite shows over time: its frame after each step.
    static std::vector<int> Frames(TAnimatedSprite& sprite, std::initializer_list<uint32_t> steps)
    {
        std::vector<int> frames;
        for (uint32_t ms : steps) {
            // The steps add up: {59, 1} samples the sprite at 59 ms and at 60 ms, just before and
            // just at a frame change.
            Step(ms);
            frames.push_back(sprite.GetFrame());
        }
        return frames;
    }
};

TEST_F(AnimatedSpriteTest, TheDefaultScriptShowsEachFrameFor60MsAndThenEnds)
{
    PutAnimation("anims/walk", 3);
    RunWindows([](TWindowManager*) {
        TAnimatedSpriteRef sprite = Sprite("anims/walk");
        EXPECT_FALSE(sprite->IsPlaying(0));
        sprite->Play("DoAnim");
        // Play runs the coroutine up to its first wait, so the first frame is there before any
        // step.
        EXPECT_EQ(sprite->GetFrame(), 0);
        EXPECT_TRUE(sprite->IsPlaying(0));
        // Sampled at 59, 60, 119, 120 and 179 ms: the changes fall on 60 and 120 exactly.
        EXPECT_EQ(Frames(*sprite, {59, 1, 59, 1, 59}), (std::vector<int>{0, 1, 1, 2, 2}));
        EXPECT_TRUE(sprite->IsPlaying(0));
        Step(1);
        // The last frame also gets its 60 ms, so the coroutine ends at 180 ms, and the sprite then
        // keeps showing that frame.
        EXPECT_FALSE(sprite->IsPlaying(0));
        EXPECT_EQ(Frames(*sprite, {60, 1000}), (std::vector<int>{2, 2}));
        EXPECT_EQ(sprite->GetAnimatedTexture()->GetCurrentFrame(), 2);
    });
}

TEST_F(AnimatedSpriteTest, AFadeStepsWithEachFrameShown)
{
    PutAnimation("anims/fade", 3,
                 "function Out() delay(10); fadeout(10); frames{1,2,3,1,2,3,1,2,3,1} end\n"
                 "function In() setAlpha(0.5); fadein(4); frames{1,2} end\n");
    RunWindows([](TWindowManager*) {
        TAnimatedSpriteRef sprite = Sprite("anims/fade");
        sprite->Play("Out");
        // Ten frames from alpha 1 make a step of 0.1. The first frame is shown within Play, so one
        // step has been taken before time moves.
        EXPECT_NEAR(sprite->mDrawSpec.mAlpha, 0.9f, 1e-6);
        for (int i = 0; i < 4; ++i)
            Step(10);
        // Five frames have been shown by now, one in Play and four in the loop: 1 - 5 * 0.1 = 0.5.
        EXPECT_NEAR(sprite->mDrawSpec.mAlpha, 0.5f, 1e-6);
        for (int i = 0; i < 5; ++i)
            Step(10);
        // The tenth entry of the list is 1, which is frame 0 here. The fade ends with it and its
        // step goes back to 0, so that later frames would leave the alpha alone.
        EXPECT_EQ(sprite->GetFrame(), 0);
        EXPECT_NEAR(sprite->mDrawSpec.mAlpha, 0.0f, 1e-6);
        EXPECT_NEAR(Eval(*sprite, "alphadelta"), 0, 0);
        // A fade in from half over four frames is half done after two.
        sprite->Play("In");
        // In sets no delay itself, yet 10 ms bring its second frame. Each frame adds (1 - 0.5) / 4
        // = 0.125, so two frames give 0.75 and leave two of the four to go.
        Step(10);
        EXPECT_NEAR(sprite->mDrawSpec.mAlpha, 0.75f, 1e-6);
        EXPECT_NEAR(Eval(*sprite, "alphacount"), 2, 0);
    });
}

TEST_F(AnimatedSpriteTest, AParkedCoroutineWakesOneMsAfterPauseFalse)
{
    PutAnimation("anims/park", 3,
                 "function Park() SetCurrentFrame(1); WaitLuaNextFrame(); SetCurrentFrame(2); "
                 "WaitLuaNextFrame(100000) end");
    RunWindows([](TWindowManager*) {
        TAnimatedSpriteRef sprite = Sprite("anims/park");
        sprite->Play("Park");
        EXPECT_TRUE(sprite->IsPlaying(0));
        // WaitLuaNextFrame without a time has no end of its own: the coroutine is still parked
        // after 105000 ms.
        EXPECT_EQ(Frames(*sprite, {5000, 100000}), (std::vector<int>{1, 1}));
        sprite->Pause(false, 0);
        // Waking needs the clock to move: a pass at the same time leaves frame 1, and one
        // millisecond later the script goes on to frame 2.
        EXPECT_EQ(Frames(*sprite, {0, 1}), (std::vector<int>{1, 2}));
        // Pausing parks it again.
        sprite->Pause(true, 0);
        // The script was in a wait of 100000 ms. Had that wait still counted, the coroutine would
        // have ended within these 200000 ms and IsPlaying would be false.
        Step(200000);
        EXPECT_TRUE(sprite->IsPlaying(0));
        EXPECT_EQ(sprite->GetFrame(), 2);
    });
}

TEST_F(AnimatedSpriteTest, ASpriteOnTheScreensClockStandsStillUnderADialog)
{
    PutAnimation("anims/walk", 3);
    RunWindows([](TWindowManager* manager) {
        TAnimatedSpriteRef sprite = Sprite("anims/walk");
        sprite->Play("DoAnim");
        Step(20);
        // Moved to the screen's clock with its 40 ms still to wait.
        sprite->SetClock(&WindowCast<TModalWindow>(manager->GetScreen())->GetClock());
        // The remaining wait is carried over as a duration, whatever the two clocks read: 60 - 20
        // = 40 ms, so 39 are too few and one more is enough.
        EXPECT_EQ(Frames(*sprite, {39, 1}), (std::vector<int>{0, 1}));
        auto* dialog = new TestModal("dialog");
        manager->PushModal(dialog);
        // The dialog on top stops the screen's clock, so 5560 ms pass without using up any of
        // frame 1's time.
        EXPECT_EQ(Frames(*sprite, {60, 500, 5000}), (std::vector<int>{1, 1, 1}));
        manager->DoPopModal(dialog->GetIdString());
        // Frame 1 still has its whole 60 ms: it holds at 59, changes at 60, and the last frame
        // runs out 60 ms later.
        EXPECT_EQ(Frames(*sprite, {59, 1, 60}), (std::vector<int>{1, 2, 2}));
        EXPECT_FALSE(sprite->IsPlaying(0));
    });
}

TEST_F(AnimatedSpriteTest, TwoSpritesSharingOneTextureDrawTheirOwnFrames)
{
    PutAnimation("anims/shared", 6, "function Two() SetCurrentFrame(2) end function Five() SetCurrentFrame(5) end");
    RunWindows([](TWindowManager*) {
        TAnimatedSpriteRef two = Sprite("anims/shared"), five = Sprite("anims/shared");
        EXPECT_EQ(two->GetTexture(), five->GetTexture());
        two->Play("Two");
        // Setting a sprite's frame also sets it on the shared texture, so after this call the
        // texture stands at frame 5 for both sprites.
        five->Play("Five");
        TRenderer* renderer = TRenderer::GetInstance();
        PaintBackBuffer(0);
        ASSERT_TRUE(renderer->BeginDraw(false));
        ASSERT_TRUE(renderer->Begin2d());
        // Drawing has to use the sprite's own frame 2 here. If it took the frame the texture was
        // left at, both squares would have the colour of frame 5.
        two->Render(TDrawSpec(TVec2(40, 50), 1.0f, 1.0f, 0), -1);
        five->Render(TDrawSpec(TVec2(100, 50), 1.0f, 1.0f, 0), -1);
        renderer->End2d();
        renderer->EndDraw(false);
        // Each frame's registration point (2, 3) on its position.
        EXPECT_EQ(Frame(), Expected(0, {{TRect(38, 47, 46, 55), kFrameColours[2]},
                                        {TRect(98, 47, 106, 55), kFrameColours[5]}}));
    });
}

TEST_F(AnimatedSpriteTest, FrameMinusOneHidesAndAFrameBeyondTheTextureIsKeptByTheSpriteAlone)
{
    PutAnimation("anims/walk", 3,
                 "function Hide() SetCurrentFrame(-1) end function Beyond() SetCurrentFrame(1); SetCurrentFrame(7); "
                 "SetCurrentFrame(-5) end");
    RunWindows([](TWindowManager*) {
        TAnimatedSpriteRef sprite = Sprite("anims/walk");
        sprite->Play("Beyond");
        // The sprite accepts 7 although the texture has only frames 0 to 2, and ignores -5, since
        // -1 is the lowest value with a meaning. The texture refuses both and stays at 1.
        EXPECT_EQ(sprite->GetFrame(), 7);
        EXPECT_EQ(sprite->GetAnimatedTexture()->GetCurrentFrame(), 1);
        sprite->Play("Hide");
        EXPECT_EQ(sprite->GetFrame(), -1);
        // No frame, no registration point: empty bounds on the origin.
        TRect bounds;
        sprite->GetBounds(bounds, TDrawSpec(TVec2(100, 100), 1.0f, 1.0f, 0), 0);
        EXPECT_EQ(bounds, TRect(100, 100, 100, 100));
        PaintBackBuffer(0x123456);
        TRenderer* renderer = TRenderer::GetInstance();
        ASSERT_TRUE(renderer->BeginDraw(false));
        ASSERT_TRUE(renderer->Begin2d());
        sprite->Render(TDrawSpec(TVec2(40, 50), 1.0f, 1.0f, 0), -1);
        renderer->End2d();
        renderer->EndDraw(false);
        // Nothing was drawn, so the background colour is unchanged everywhere.
        EXPECT_EQ(Frame(), Expected(0x123456, {}));
    });
}

TEST_F(AnimatedSpriteTest, BoundsPutTheFramesRegistrationPointOnTheOrigin)
{
    PutAnimation("anims/walk", 3);
    RunWindows([](TWindowManager*) {
        TAnimatedSpriteRef sprite = Sprite("anims/walk");
        const TDrawSpec at(TVec2(100, 100), 1.0f, 1.0f, 0);
        TRect bounds;
        // The origin (100, 100) less the registration point (2, 3) gives the corner (98, 97), and
        // 8 x 8 pixels reach to (106, 105).
        EXPECT_EQ(sprite->GetBounds(bounds, at, 0), TRect(98, 97, 106, 105));
        // Asking for bounds must not leave the origin flag on the sprite: a set flag means an
        // explicit origin, which would replace the frame's registration point in later drawing.
        EXPECT_FALSE(sprite->mDrawSpec.mFlags & kDrawSpecOrigin);
        // Mirrored, as drawing mirrors it.
        sprite->mDrawSpec.mFlags = kDrawSpecHFlip;
        // Mirroring puts the registration point 8 - 2 = 6 pixels from the left edge, so the left
        // edge is at 100 - 6 = 94.
        EXPECT_EQ(sprite->GetBounds(bounds, at, 0), TRect(94, 97, 102, 105));
        TDrawSpec mirroredParent = at;
        mirroredParent.mFlags = kDrawSpecHFlip;
        // The flips of parent and sprite cancel each other, which gives the unmirrored bounds
        // again.
        EXPECT_EQ(sprite->GetBounds(bounds, mirroredParent, 0), TRect(98, 97, 106, 105));
        // The two points tell the cases apart: x = 102 lies only in the unmirrored bounds, 98 to
        // 106, and x = 94 only in the mirrored ones, 94 to 102, whose right edge is excluded.
        EXPECT_FALSE(sprite->HitTest(TPoint{102, 97}, at, -1, 0));
        EXPECT_TRUE(sprite->HitTest(TPoint{94, 97}, at, -1, 0));
    });
}

TEST_F(AnimatedSpriteTest, DieFromTheAnimationsOwnCoroutineLeavesItsCodeRunningUntilTheNextPlay)
{
    PutAnimation("anims/die", 6,
                 "function Once() SetCurrentFrame(1); pause(10); die(); SetCurrentFrame(2); showFrame(); "
                 "SetCurrentFrame(3) end\n"
                 "function Twice() SetCurrentFrame(4); pause(10); die(); die(); stop(); SetCurrentFrame(5) end\n"
                 "function DoAnim() delay(60); frames{1, 2} end\n");
    RunWindows([](TWindowManager*) {
        TAnimatedSpriteRef sprite = Sprite("anims/die");
        sprite->Play("Once");
        // At 10 ms the code after die() still runs and sets frame 2, but the wait in showFrame()
        // never returns, so frame 3 is not reached however long the clock runs.
        EXPECT_EQ(Frames(*sprite, {10, 1000, 100000}), (std::vector<int>{2, 2, 2}));
        EXPECT_FALSE(sprite->IsPlaying(0));
        // Play sets up a fresh script state.
        sprite->Play("DoAnim");
        EXPECT_TRUE(sprite->IsPlaying(0));
        EXPECT_EQ(Frames(*sprite, {0, 60, 60}), (std::vector<int>{0, 1, 1}));
        sprite->Play("Twice");
        // Repeated die() and a stop() after it return to the script like the first one, so the
        // code goes on to frame 5.
        EXPECT_EQ(Frames(*sprite, {10, 10}), (std::vector<int>{5, 5}));
        sprite->Play("Once");
        Step(10);
        // Deleted with its retired states.
        std::weak_ptr<TAnimatedSprite> gone = sprite;
        // The dead coroutine is still suspended in showFrame() at this point. It must hold no
        // reference that would keep the sprite alive.
        sprite.reset();
        EXPECT_TRUE(gone.expired());
        // The tasks run once more after the deletion, when nothing may call into the sprite that
        // is gone.
        Step(100);
    });
}

TEST_F(AnimatedSpriteTest, ASpriteThatRemovesItselfLivesUntilItsScriptHasYielded)
{
    PutAnimation("anims/leave", 3,
                 "function Leave() pause(10); RemoveSprite(); SetCurrentFrame(2); SetLayer(4); pause(10); "
                 "SetCurrentFrame(1) end");
    RunWindows([this](TWindowManager*) {
        TSpriteRef parent = TSprite::Create(0, nullptr);
        TAnimatedSpriteRef child = Sprite("anims/leave");
        parent->AddChild(child);
        child->Play("Leave");
        std::weak_ptr<TAnimatedSprite> watch = child;
        // From here the parent's child list holds the only strong reference, so RemoveSprite gives
        // up the last owner while the sprite's own script is running.
        child.reset();
        Step(10);
        EXPECT_TRUE(parent->GetChildren().empty());
        // After RemoveSprite the script still sets a frame and a layer on the sprite, so it has to
        // live until the pause that follows. By the end of the same pass it is deleted.
        EXPECT_TRUE(watch.expired());
        EXPECT_FALSE(LogHas("deleted while its own script runs"));
        // The second pause would end now, but its coroutine went with the sprite and is not
        // resumed.
        Step(10);
        // No parent: nothing happens.
        TAnimatedSpriteRef loose = Sprite("anims/leave");
        loose->RemoveSprite();
        EXPECT_EQ(loose->GetParent(), nullptr);
    });
}

TEST_F(AnimatedSpriteTest, RunPlaysAnotherAnimationsEntryInTheSameCoroutine)
{
    PutAnimation("anims/first", 3,
                 "function DoAnim() SetCurrentFrame(1); pause(10); run{'anims/second'}; SetCurrentFrame(0); pause(10); "
                 "run{'anims/missing'}; run{'anims/second', anim = 'Other'}; SetCurrentFrame(2) end");
    PutAnimation("anims/second", 6,
                 "function DoAnim() SetCurrentFrame(4); pause(10) end function Other() SetCurrentFrame(5) end");
    RunWindows([](TWindowManager*) {
        TAnimatedSpriteRef sprite = Sprite("anims/first");
        TTextureRef drawn = sprite->GetTexture();
        sprite->Play("DoAnim");
        // At 10 ms the second animation's entry shows its frame 4 and waits inside the same
        // coroutine; at 20 ms it returns and the first script goes on with frame 0.
        EXPECT_EQ(Frames(*sprite, {10, 10}), (std::vector<int>{4, 0}));
        // The animation data stays that of the second animation after run has returned, while the
        // texture set on the sprite remains the first one.
        EXPECT_EQ(sprite->GetAnimatedTexture(), TAnimatedTexture::Get("anims/second", "", ""));
        EXPECT_EQ(sprite->GetTexture(), drawn);
        // One resume at 30 ms does all the rest: the missing animation is passed over without
        // ending the coroutine, anim picks Other, which shows 5 and returns, and frame 2 follows.
        Step(10);
        EXPECT_EQ(sprite->GetFrame(), 2);
        EXPECT_FALSE(sprite->IsPlaying(0));
    });
}

TEST_F(AnimatedSpriteTest, WaitsWhereNoYieldIsPossibleReturnAtOnce)
{
    // Three places cannot yield: the script's top level, which runs at loading outside the
    // coroutine, and the calls made through pcall and table.foreach, which are C functions that
    // Lua 5.1 cannot yield across.
    PutAnimation("anims/across", 4,
                 "showFrame(); loaded = 1\n"
                 "function Across() pcall(showFrame); SetCurrentFrame(1); table.foreach({1}, function() pause(5) end); "
                 "SetCurrentFrame(2); pause(20); SetCurrentFrame(3) end");
    RunWindows([this](TWindowManager*) {
        TAnimatedSpriteRef sprite = Sprite("anims/across");
        sprite->Play("Across");
        // Frame 2 is there without a step, so showFrame and pause(5) did not wait. The variable
        // loaded shows that the top level also ran past its showFrame.
        EXPECT_EQ(sprite->GetFrame(), 2);
        EXPECT_EQ(Eval(*sprite, "loaded"), 1);
        // The pause(20) made directly in the coroutine does wait: frame 2 at 19 ms, frame 3 at 20.
        EXPECT_EQ(Frames(*sprite, {19, 1}), (std::vector<int>{2, 3}));
        EXPECT_FALSE(LogHas("yield across"));
        EXPECT_FALSE(LogHas("lua_resume error"));
    });
}

TEST_F(AnimatedSpriteTest, PauseAndIsPlayingReachAnimatedChildrenOnlyFromAPlayingSprite)
{
    PutAnimation("anims/walk", 3);
    RunWindows([](TWindowManager*) {
        TAnimatedSpriteRef parent = Sprite("anims/walk"), child = Sprite("anims/walk");
        parent->AddChild(child);
        // A plain sprite among the children has no animation to ask or to pause, and the walk over
        // the children has to pass it by.
        parent->AddChild(TSprite::Create(1, nullptr));
        child->Play("DoAnim");
        // The second argument is how deep to look: 0 is the sprite alone, 1 takes in its children,
        // -1 has no limit. Only the child plays here, so the answers differ.
        EXPECT_FALSE(parent->IsPlaying(0));
        EXPECT_TRUE(parent->IsPlaying(-1));
        // Not playing itself: its children are not visited.
        parent->Pause(true, -1);
        EXPECT_EQ(Frames(*child, {60}), std::vector<int>{1});
        parent->Play("DoAnim");
        parent->Pause(true, -1);
        // The parent now plays too, so the pause reaches the child, which misses its change due 60
        // ms after frame 1.
        EXPECT_EQ(Frames(*child, {60, 60}), (std::vector<int>{1, 1}));
        parent->Pause(false, 0);
        // Depth 0 wakes the parent alone: one millisecond later it has gone from frame 0 to 1,
        // while the child stays parked at 1.
        EXPECT_EQ(Frames(*child, {1}), std::vector<int>{1});
        EXPECT_EQ(parent->GetFrame(), 1);
        parent->Pause(false, 1);
        // Depth 1 reaches the child, which wakes after one millisecond and shows frame 2.
        EXPECT_EQ(Frames(*child, {1}), std::vector<int>{2});
    });
}

TEST_F(AnimatedSpriteTest, PlayLogsAMissingOrFailingFunction)
{
    PutAnimation("anims/bad", 3, "function Broken() SetCurrentFrame(1); error('out of frames') end");
    RunWindows([this](TWindowManager*) {
        TAnimatedSpriteRef sprite = Sprite("anims/bad");
        sprite->Play("Nowhere");
        EXPECT_TRUE(LogHas("TAnimatedSprite::Play: lua_resume error: attempt to call a nil value (Nowhere)"));
        sprite->Play("Broken");
        EXPECT_TRUE(LogHas("TAnimatedSprite::Play: lua_resume error:"));
        EXPECT_TRUE(LogHas("out of frames"));
        // What the function did before its error stands: frame 1 stays, though the coroutine is
        // finished.
        EXPECT_EQ(sprite->GetFrame(), 1);
        EXPECT_FALSE(sprite->IsPlaying(0));
        // A later pass must not resume the coroutine that failed.
        Step(100);
        // Without an animation texture nothing plays.
        TAnimatedSpriteRef bare = TAnimatedSprite::Create(0);
        bare->Play("DoAnim");
        EXPECT_FALSE(bare->IsPlaying(0));
    });
}

TEST_F(AnimatedSpriteTest, RandomStaysBetweenItsBoundsAndGivesTheLowOneForAnEmptyRange)
{
    PutAnimation("anims/walk", 3);
    RunWindows([](TWindowManager*) {
        TAnimatedSpriteRef sprite = Sprite("anims/walk");
        std::set<int> seen;
        // The upper bound is excluded, so random(0, 10) has ten results. With even draws, 300 of
        // them miss one of the ten with a chance of about 2 in 10^13, so the count below is
        // steady.
        for (int i = 0; i < 300; ++i) {
            double value = Eval(*sprite, "random(0, 10)");
            ASSERT_GE(value, 0);
            ASSERT_LE(value, 9);
            seen.insert(int(value));
            double signed_ = Eval(*sprite, "random(-5, 5)");
            ASSERT_GE(signed_, -5);
            ASSERT_LE(signed_, 4);
        }
        EXPECT_EQ(seen.size(), 10u);
        EXPECT_EQ(Eval(*sprite, "random(5, 5)"), 5);
        // Bounds in the wrong order count as an empty range and give the first one, 9.
        EXPECT_EQ(Eval(*sprite, "random(9, 3)"), 9);
        // The width of this range, 4294967294, does not fit a signed 32-bit integer, and an
        // overflow could give a value below the low bound. The and/or turns the comparison into a
        // number, which Eval needs.
        EXPECT_EQ(Eval(*sprite, "Random(-2147483647, 2147483647) >= -2147483647 and 1 or 0"), 1);
    });
}

}  // namespace

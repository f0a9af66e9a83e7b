// Effect sprites on a stepped platform clock: whole 12 ms steps per pass,
// only for effects that have been drawn; a finished effect leaving its task
// and then its parent; the shared task ending when empty; "CreateFx" with
// its folders and a broken "gParent"; the particles drawn where the effect
// stands, which the spec learns through "dLocus" and "dUp".
#include "SpriteWindow.h"
#include "core/windows/ScriptedWindowFixture.h"

#include "minigames/FxSprite.h"

#include <memory>

namespace {

// Counts its steps in "steps"; never finishes by itself.
constexpr const char* kCounter = "steps = 0\nfunction Update( seconds ) steps = steps + 1 end\n";

// Four particles where the effect stands, living 0.1 s; done after 0.2 s.
constexpr const char* kBurst =
    "pLife = Allocate( 1 )\n"
    "SetNumParticles( 8 )\n"
    "SetTexture( 'fx/dot.png' )\n"
    "pPosition:Init( dLocus )\n"
    "pLife:Anim( pLife + fTimeScale( 1 ) )\n"
    "Anim( fExpire( fLess( 0.1, pLife ) ) )\n"
    "local burst = true\n"
    "local over = NewTimeout( 0.2 )\n"
    "function Update( seconds )\n"
    "  if burst then CreateParticles( 4 ) burst = false end\n"
    "  if over( seconds ) then Done() end\n"
    "end\n";

// Specs go into the temporary assets folder before a test creates effects from them. Tests that
// make a TFxSpriteAnimTask on the stack step it by calling Update() themselves; the shared task is
// run through the platform's task list instead.
class FxSpriteTest : public ScriptedWindowTest {
protected:
    FxSpriteTest()
    {
        WritePicture("fx/dot.png", 8, 8, kRed);
        mTemp.Write("wd/assets/fx/burst.lua", kBurst);
        mTemp.Write("wd/assets/fx/counter.lua", kCounter);
    }
    // A root sprite drawn on the screen in every frame from now on.
    static TSpriteRef DrawnRoot()
    {
        // The dialog has to exist first, because the window that draws the root is added to the
        // top modal.
        Build("MakeDialog{}");
        TSpriteRef root = TSprite::Create(0, nullptr);
        TWindowManager::GetInstance()->GetTopModal()->AddChild(new SpriteWindow(root), true);
        return root;
    }
    static std::string Steps(TFxSprite& effect)
    {
        // Reads the Lua global from the effect's own script state as text, so callers compare with
        // strings such as "1".
        return EvalOnState(effect.GetParticleSystem().GetScript()->GetState(), "steps");
    }
    // A frame (which lets time pass), then a pass that catches the task up
    // with it; the effect's count starts again from 0.
    static void DrawAndCatchUp(TFxSpriteAnimTask& task, TFxSprite& effect)
    {
        // The order matters: the frame makes the effect active and uses up time, Update() spends
        // that time on steps, and only then is the count cleared. Clearing it earlier would leave
        // the frame's steps in the count.
        DrawFrame();
        task.Update();
        effect.GetParticleSystem().GetScript()->DoLuaString("steps = 0");
    }
    int LogCount(const std::string& text) const
    {
        const std::string log = LogText();
        int count = 0;
        // The search resumes one character after each hit, so every occurrence counts, even
        // several on one log line.
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }
};

TEST_F(FxSpriteTest, APassStepsWhole12MsStepsAtMostFour)
{
    struct Case {
        uint32_t ms;
        int steps;
    };
    // Values sit on both sides of each step boundary: 23 ms holds one whole step and 24 ms two. 59
    // ms holds four (48 ms), 60 ms would hold five but is cut to four, and so is 5000 ms.
    const Case cases[] = {{0, 0}, {11, 0}, {12, 1}, {23, 1}, {24, 2}, {59, 4}, {60, 4}, {5000, 4}};
    RunWindows([&](TWindowManager*) {
        TSpriteRef root = DrawnRoot();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.ms);
            // A fresh task and effect for each case, so neither the last time nor the step count
            // carries over from the case before.
            TFxSpriteAnimTask task;
            TFxSpriteRef effect = CreateFxSprite(0, "fx/counter.lua", &task);
            root->AddChild(effect);
            DrawAndCatchUp(task, *effect);
            Advance(c.ms);
            EXPECT_TRUE(task.Update());
            EXPECT_EQ(Steps(*effect), std::to_string(c.steps));
            // The last time moves to now even when no step was made: after the 11 ms case, one
            // more millisecond would not complete a step.
            EXPECT_EQ(task.GetLastTime(), TPlatform::GetInstance()->GetTime()) << "the remainder is dropped";
            // The root outlives this round and would otherwise keep the effect, and go on drawing
            // it, after the round's task is gone.
            root->RemoveChild(effect);
        }
    });
}

TEST_F(FxSpriteTest, OnlyADrawnEffectMovesOnAndAFinishedOneLeavesItsTaskThenItsParent)
{
    RunWindows([&](TWindowManager*) {
        TSpriteRef root = DrawnRoot();
        TFxSpriteAnimTask task;
        TFxSpriteRef effect = CreateFxSprite(0, "fx/counter.lua", &task);
        EXPECT_FALSE(effect->IsActive());
        // Each of these passes is long enough for one 12 ms step, so a count of 0 can only come
        // from the effect not being active.
        for (int pass = 0; pass < 20; ++pass) {
            Advance(15);
            task.Update();
        }
        EXPECT_EQ(Steps(*effect), "0") << "never drawn, never moved";

        root->AddChild(effect);
        DrawAndCatchUp(task, *effect);
        EXPECT_TRUE(effect->IsActive());
        Advance(15);
        task.Update();
        EXPECT_EQ(Steps(*effect), "1");

        // Finished: still entered after the pass in which it finished...
        effect->GetParticleSystem().Done();
        Advance(15);
        // Done() only marks the effect; the next pass takes it off the list. Update() returns
        // false once no effect is left, which is how a task on the platform's list comes to end.
        EXPECT_FALSE(task.Update()) << "erased at this pass; the list is empty";
        EXPECT_EQ(Steps(*effect), "1") << "a finished effect is not stepped";
        EXPECT_EQ(task.GetEffectCount(), 0);
        EXPECT_EQ(effect->GetParent(), root.get()) << "its parent keeps it until it is drawn";
        DrawFrame();
        // The test's own reference keeps the sprite alive after the root lets it go, so its parent
        // can still be asked for.
        EXPECT_EQ(effect->GetParent(), nullptr);
        EXPECT_TRUE(root->GetChildren().empty());

        // One that finishes without ever being drawn leaves its task too.
        TFxSpriteRef hidden = CreateFxSprite(0, "fx/counter.lua", &task);
        hidden->GetParticleSystem().Done();
        // Still listed after Done(), since it is the following Update() that removes it, drawn or
        // not.
        EXPECT_EQ(task.GetEffectCount(), 1);
        task.Update();
        EXPECT_EQ(task.GetEffectCount(), 0);
    });
}

// The finished effect is taken out of the root's children while the root is going through them,
// which must not make the loop skip the one behind it. The task is not updated here, so leaving
// the parent does not depend on having left the task.
TEST_F(FxSpriteTest, AnEffectThatFinishesWhileItsParentDrawsLetsTheNextChildDraw)
{
    RunWindows([&](TWindowManager*) {
        TSpriteRef root = DrawnRoot();
        TFxSpriteAnimTask task;
        TFxSpriteRef done = CreateFxSprite(0, "fx/counter.lua", &task);
        TFxSpriteRef next = CreateFxSprite(0, "fx/counter.lua", &task);
        root->AddChild(done);
        root->AddChild(next);
        done->GetParticleSystem().Done();
        DrawFrame();
        EXPECT_EQ(done->GetParent(), nullptr);
        EXPECT_TRUE(next->IsActive()) << "drawn in the same pass";
    });
}

TEST_F(FxSpriteTest, TheSharedTaskEndsWhenEmptyAndTheNextOneStartsAfreshOnPlatformTime)
{
    RunWindows([&](TWindowManager* manager) {
        Build("MakeDialog{}");
        TTaskList* tasks = TPlatform::GetInstance()->GetTaskList();
        TFxSpriteAnimTask* first = GetFxAnimTask();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(GetFxAnimTask(), first);
        EXPECT_EQ(FindFxAnimTask(), first);
        EXPECT_TRUE(tasks->Contains(first));
        EXPECT_EQ(first->GetPeriod(), 15u);
        // The token tells whether the task was deleted without touching the pointer, which dangles
        // by then. Comparing addresses would prove nothing, as a new task may get the old one's.
        std::weak_ptr<const void> life = first->GetLifeToken();
        // Set only so that the second task can be seen to start without it.
        first->SetClock(&manager->GetTopModal()->GetClock());

        // 15 ms is the task's period, so it is due in this run.
        Advance(15);
        tasks->Run(0);
        EXPECT_TRUE(life.expired()) << "no effect at its first pass: it ended and was deleted";
        EXPECT_EQ(FindFxAnimTask(), nullptr);

        TFxSpriteAnimTask* second = GetFxAnimTask();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetClock(), nullptr) << "the old task's clock does not carry over";
        EXPECT_EQ(second->GetLastTime(), TPlatform::GetInstance()->GetTime());
        TFxSpriteRef effect = CreateFxSprite(0, "fx/counter.lua");
        EXPECT_EQ(second->GetEffectCount(), 1) << "a task given as null means the shared one";
        // This was the only reference: the task does not keep its effects alive, and its next pass
        // finds none left.
        effect.reset();
        Advance(15);
        tasks->Run(0);
        EXPECT_EQ(FindFxAnimTask(), nullptr) << "the effect went, and the task with it";
    });
}

TEST_F(FxSpriteTest, SpecFoldersNameTheChildrensSpecs)
{
    struct Case {
        const char* spec;
        const char* folder;
    };
    // The folder is what stands before the first slash, not the last, so "minigame1/fx/water.lua"
    // gives "minigame1". Without a slash the whole name comes back, and an empty spec gives an
    // empty folder.
    const Case cases[] = {
        {"fx/changemoney.lua", "fx"},
        {"minigame1/fx/water.lua", "minigame1"},
        {"sparkle.lua", "sparkle.lua"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(FxSpecFolder(c.spec).CStr()), c.folder) << c.spec;
}

TEST_F(FxSpriteTest, CreateFxMakesAChildEffectOfGParentFromTheSpecsFolder)
{
    // The spec is named without its folder, to be found through the parent's, and the layer 2.7 is
    // cut to 2, not rounded to 3. The orphan script replaces gParent with a string before it calls
    // CreateFx.
    mTemp.Write("wd/assets/fx/parent.lua", "CreateFx{ x = 5, y = 6, layer = 2.7, spec = 'counter.lua' }\n");
    mTemp.Write("wd/assets/fx/orphan.lua", "gParent = 'somebody else'\nCreateFx{ spec = 'counter.lua' }\n");
    RunWindows([&](TWindowManager*) {
        TFxSpriteRef parent = CreateFxSprite(0, "fx/parent.lua");
        EXPECT_EQ(parent->GetSpecFolder(), TString("fx"));
        // CreateFx ran while the parent's script was loading, so the child is already there when
        // CreateFxSprite returns.
        ASSERT_EQ(parent->GetChildren().size(), 1u);
        auto child = SharedSpriteCast<TFxSprite>(parent->GetChildren().front());
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->IsLoaded()) << "found as fx/counter.lua";
        EXPECT_EQ(child->GetLayer(), 2);
        EXPECT_EQ(child->mDrawSpec.mMatrix.m[2][0], 5.0f);
        EXPECT_EQ(child->mDrawSpec.mMatrix.m[2][1], 6.0f);
        EXPECT_EQ(GetFxAnimTask()->GetEffectCount(), 2) << "children run on the shared task";

        // Without fields and without a base folder: an empty effect at the corner.
        TFxSpriteRef bare = CreateFxSprite(0, "");
        EXPECT_FALSE(bare->IsLoaded());
        // The script state exists even though no spec was loaded, so CreateFx can still be called
        // in it.
        bare->GetParticleSystem().GetScript()->DoLuaString("CreateFx{}");
        ASSERT_EQ(bare->GetChildren().size(), 1u);
        auto empty = SharedSpriteCast<TFxSprite>(bare->GetChildren().front());
        EXPECT_EQ(empty->GetLayer(), 0);
        EXPECT_EQ(empty->mDrawSpec.mMatrix.m[2][0], 0.0f);
        EXPECT_EQ(empty->mDrawSpec.mMatrix.m[2][1], 0.0f);
        EXPECT_FALSE(empty->IsLoaded()) << "nothing loaded";

        // A script that overwrote gParent gets nothing, and one line says why.
        const int lines = LogCount("gParent names no effect");
        TFxSpriteRef orphan = CreateFxSprite(0, "fx/orphan.lua");
        EXPECT_TRUE(orphan->GetChildren().empty());
        // Compared with the count taken before, so lines logged earlier do not matter and exactly
        // one new line is required.
        EXPECT_EQ(LogCount("gParent names no effect"), lines + 1);
    });
}

TEST_F(FxSpriteTest, AMissingSpecGivesAnEffectThatIsNeverSteppedOrShown)
{
    RunWindows([&](TWindowManager*) {
        TFxSpriteAnimTask task;
        TFxSpriteRef effect = CreateFxSprite(3, "fx/missing.lua", &task);
        // Failure shows in IsLoaded(), not as a null reference. Such an effect never joins the
        // task, and trying Setup() again returns false and leaves the list empty.
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->IsLoaded());
        EXPECT_EQ(task.GetEffectCount(), 0);
        EXPECT_FALSE(effect->Setup("fx/missing.lua", &task));
        EXPECT_EQ(task.GetEffectCount(), 0);
    });
}

TEST_F(FxSpriteTest, TheSpecEmitsWhereTheEffectStandsAndItsParticlesStayWhenItMoves)
{
    RunWindows([&](TWindowManager*) {
        TSpriteRef root = DrawnRoot();
        root->mDrawSpec.mMatrix.m[2][0] = 60.0f;
        TFxSpriteAnimTask task;
        TFxSpriteRef effect = CreateFxSprite(0, "fx/burst.lua", &task);
        effect->mDrawSpec.mMatrix.m[2][0] = 40.0f;
        effect->mDrawSpec.mMatrix.m[2][1] = 50.0f;
        root->AddChild(effect);
        DrawFrame();
        // The locus is in screen coordinates, with the parents' offsets added: 60 from the root
        // and 40 of its own make 100. Up is (0, -1) because y grows downwards.
        EXPECT_EQ(effect->GetLocus().X(), 100.0f);
        EXPECT_EQ(effect->GetLocus().Y(), 50.0f);
        EXPECT_EQ(effect->GetUp().X(), 0.0f);
        EXPECT_EQ(effect->GetUp().Y(), -1.0f);
        Advance(15);
        // This pass also covers the time the frame took, but four steps are at most 48 ms: the
        // burst has been emitted, and neither the 0.1 s life nor the 0.2 s timeout has run out.
        task.Update();
        EXPECT_EQ(effect->GetParticleSystem().GetParticleCount(), 4);
        EXPECT_EQ(PixelAt(100, 50), kRed) << "centred on the locus";
        // Moving the effect moves the emitter, not what it emitted.
        effect->mDrawSpec.mMatrix.m[2][0] = 140.0f;
        // No pass runs in between, so nothing new is emitted. The particles stay at 100 while the
        // locus goes to 60 + 140 = 200.
        EXPECT_EQ(PixelAt(100, 50), kRed);
        EXPECT_NE(PixelAt(200, 50), kRed);
        EXPECT_EQ(effect->GetLocus().X(), 200.0f);

        // A parent turned a quarter clockwise turns up towards the right.
        root->mDrawSpec.mMatrix = TMat3::Rotation(1.5707964f);
        // Assigning the whole matrix also drops the root's offset of 60, which does not affect a
        // direction. The quarter turn takes (0, -1) to (1, 0), checked with a tolerance because
        // the float angle is not exactly half of pi.
        DrawFrame();
        EXPECT_NEAR(effect->GetUp().X(), 1.0f, 1e-6f);
        EXPECT_NEAR(effect->GetUp().Y(), 0.0f, 1e-6f);
    });
}

}  // namespace

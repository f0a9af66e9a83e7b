// Effect containers on a stepped platform clock: the container script's
// effects on the container's own 32 ms task (two 12 ms steps a pass), a
// stop that freezes them and a start that catches up at most four steps,
// events to every effect still there, and a task that ended under the
// container's feet.
#include "SpriteWindow.h"
#include "core/windows/ScriptedWindowFixture.h"

#include "minigames/FxContainer.h"

#include <memory>

namespace {

// Counts its steps and keeps what the events set.
constexpr const char* kCounter =
    "steps = 0\ngActive = false\nnParticles = 0\n"
    "function Update( seconds ) steps = steps + 1 end\n";
constexpr const char* kTwoEffects =
    "CreateFx{ x = 10, y = 20, layer = 1, spec = 'fx/counter.lua' }\n"
    "CreateFx{ x = 30, y = 40, spec = 'fx/counter.lua' }\n";

class FxContainerTest : public ScriptedWindowTest {
protected:
    FxContainerTest()
    {
        mTemp.Write("wd/assets/fx/counter.lua", kCounter);
        mTemp.Write("wd/assets/fx/two.lua", kTwoEffects);
        mTemp.Write("wd/assets/fx/none.lua", "-- makes nothing\n");
    }
    // The container drawn in every frame from now on (its effects become
    // active), and its task caught up with the frame's time.
    static void Show(const TFxConteinerRef& container)
    {
        Build("MakeDialog{}");
        TWindowManager::GetInstance()->GetTopModal()->AddChild(new SpriteWindow(container), true);
        DrawFrame();
        container->GetTask()->Update();
        for (const auto& held : container->GetEffects())
            Run(*held.lock(), "steps = 0");
    }
    static void Run(TFxSprite& effect, const char* text)
    {
        effect.GetParticleSystem().GetScript()->DoLuaString(text);
    }
    static std::string Value(const std::weak_ptr<TFxSprite>& held, const char* name)
    {
        return EvalOnState(held.lock()->GetParticleSystem().GetScript()->GetState(), name);
    }
    static void Pass(uint32_t ms)
    {
        Advance(ms);
        TPlatform::GetInstance()->GetTaskList()->Run(0);
    }
};

TEST_F(FxContainerTest, TheScriptsEffectsRunTwoStepsAPassAndCatchUpAtMostFourAfterAStop)
{
    RunWindows([&](TWindowManager*) {
        TFxConteinerRef container = CreateFxContainer(5, "fx/two.lua");
        EXPECT_EQ(container->GetLayer(), 5);
        ASSERT_EQ(container->GetEffects().size(), 2u);
        ASSERT_EQ(container->GetChildren().size(), 2u);
        TFxSpriteAnimTask* task = container->GetTask();
        ASSERT_NE(task, nullptr);
        EXPECT_TRUE(TPlatform::GetInstance()->GetTaskList()->Contains(task));
        EXPECT_EQ(task->GetPeriod(), 32u) << "created running";
        EXPECT_EQ(task->GetEffectCount(), 2);
        auto first = container->GetEffects()[0].lock();
        EXPECT_EQ(first->GetLayer(), 1);
        EXPECT_EQ(first->mDrawSpec.mMatrix.m[2][0], 10.0f);
        EXPECT_EQ(first->mDrawSpec.mMatrix.m[2][1], 20.0f);
        EXPECT_EQ(FindFxAnimTask(), nullptr) << "not on the shared task";

        Show(container);
        Pass(32);
        EXPECT_EQ(Value(container->GetEffects()[0], "steps"), "2");
        EXPECT_EQ(Value(container->GetEffects()[1], "steps"), "2");

        container->Stop();
        EXPECT_TRUE(task->IsIdle());
        Pass(5000);
        EXPECT_EQ(Value(container->GetEffects()[0], "steps"), "2") << "frozen while stopped";
        container->Start();
        Pass(32);
        EXPECT_EQ(Value(container->GetEffects()[0], "steps"), "6") << "four steps, however long the stop";
        Pass(32);
        EXPECT_EQ(Value(container->GetEffects()[0], "steps"), "8");
    });
}

TEST_F(FxContainerTest, EventsReachEveryEffectStillThere)
{
    RunWindows([&](TWindowManager*) {
        TFxConteinerRef container = CreateFxContainer(0, "fx/two.lua");
        const auto& effects = container->GetEffects();
        container->FireFxEvent("gActive=true;");
        container->FireFxEvent("nParticles=20;");
        EXPECT_EQ(Value(effects[0], "gActive"), "true");
        EXPECT_EQ(Value(effects[1], "nParticles"), "20");

        container->FireFxEvent("");
        EXPECT_EQ(Value(effects[0], "gActive"), "true") << "an empty event does nothing";

        // The first effect released: the event skips it and it stays listed.
        container->RemoveChild(effects[0].lock());
        ASSERT_TRUE(effects[0].expired());
        container->FireFxEvent("gActive=false;");
        EXPECT_EQ(Value(effects[1], "gActive"), "false");
        EXPECT_EQ(effects.size(), 2u);

        container->RemoveAllChildren();
        container->FireFxEvent("nParticles=3;");  // nobody left: nothing happens
    });
}

TEST_F(FxContainerTest, StartAndStopDoNothingOnceTheTaskHasEnded)
{
    RunWindows([&](TWindowManager*) {
        // An empty container's task ends at its first pass.
        TFxConteinerRef empty = CreateFxContainer(0, "fx/none.lua");
        ASSERT_NE(empty->GetTask(), nullptr);
        std::weak_ptr<const void> life = empty->GetTask()->GetLifeToken();
        Pass(32);
        EXPECT_TRUE(life.expired());
        EXPECT_EQ(empty->GetTask(), nullptr);
        empty->Start();
        empty->Stop();

        // Effects that all finished end the task while the container lives.
        TFxConteinerRef container = CreateFxContainer(0, "fx/two.lua");
        Show(container);
        for (const auto& held : container->GetEffects())
            held.lock()->GetParticleSystem().Done();
        life = container->GetTask()->GetLifeToken();
        Pass(32);
        EXPECT_TRUE(life.expired());
        container->Stop();
        container->Start();
        EXPECT_EQ(container->GetTask(), nullptr);

        // A missing script leaves an empty container, which says so.
        TFxConteinerRef missing = CreateFxContainer(0, "fx/absent.lua");
        EXPECT_TRUE(missing->GetChildren().empty());
    });
}

TEST_F(FxContainerTest, AStoppedContainerThatGoesLetsItsTaskEnd)
{
    RunWindows([&](TWindowManager*) {
        TFxConteinerRef container = CreateFxContainer(0, "fx/two.lua");
        container->Stop();
        std::weak_ptr<const void> life = container->GetTask()->GetLifeToken();
        container.reset();
        Pass(32);
        EXPECT_TRUE(life.expired());
    });
}

}  // namespace

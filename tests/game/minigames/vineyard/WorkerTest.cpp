// The vineyard's worker: his walk in 6-pixel steps that ends within 3
// pixels of the target, the seed tag the shed takes from him, the sounds
// his animations may ask for, and his callbacks gone with him.
#include "VineyardFixture.h"

#include "core/scripthost/TScript.h"

namespace {

TEST_F(VineyardTest, AWalkEndsWithinThreePixelsOfItsTargetInSixPixelSteps)
{
    const struct {
        float target;
        std::vector<float> xs;  // after each update, until idle
    } cases[] = {
        {122, {120}},
        {128, {126, 126}},
        {108, {114, 108, 108}},
        {140, {126, 132, 138, 138}},
    };
    RunCareer([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.target);
            TCharacter worker;
            EXPECT_EQ(worker.GetTool(), kNeedWater) << "he starts with the watering can";
            worker.WalkTo(c.target);
            EXPECT_EQ(worker.GetState(), kWorkerWalking);
            for (size_t i = 0; i < c.xs.size(); ++i) {
                const int state = worker.Update();
                EXPECT_EQ(worker.GetX(), c.xs[i]) << i;
                EXPECT_EQ(state, i + 1 == c.xs.size() ? kWorkerIdle : kWorkerWalking) << i;
            }
            EXPECT_EQ(worker.GetY(), TCharacter::kStartY);
        }
    });
}

TEST_F(VineyardTest, TheShedTakesTheSeedTagAndTheToolsAnimationComesBack)
{
    RunCareer([&] {
        StartMessageLoop();
        TCharacter worker;
        worker.TakeSeedTag(1);
        worker.EnterToolShed(kNeedSeed);
        EXPECT_EQ(worker.GetSeedTag(), TCharacter::kNoSeedTag);
        EXPECT_EQ(worker.GetState(), kWorkerEnteringShed);
        int updates = 0;
        while (worker.Update() != kWorkerIdle && updates < 500) {
            Advance(32);
            RunFrameTasks();
            ++updates;
        }
        EXPECT_EQ(worker.GetState(), kWorkerIdle);
        EXPECT_GT(updates, 10) << "in and out of the shed takes a while";
        EXPECT_EQ(worker.GetTool(), kNeedSeed);
        EXPECT_EQ(worker.GetSeedTag(), TCharacter::kNoSeedTag) << "until the game gives the task's tag";
        ASSERT_NE(worker.GetSprite()->GetAnimatedTexture(), nullptr);
        EXPECT_EQ(worker.GetSprite()->GetAnimatedTexture()->GetName(), "anim/seed");
        EXPECT_EQ(worker.GetX(), TCharacter::kStartX) << "he comes out where he went in";
        EXPECT_EQ(worker.GetY(), TCharacter::kStartY);
    });
}

TEST_F(VineyardTest, OnlyTheWorkersOwnEventsPlayASound)
{
    RunCareer([&] {
        TCharacter worker;
        for (const char* event : {"open_water", "seed", "fertilizer", "hoe", "trim", "close_water", "step"})
            EXPECT_TRUE(worker.PlaySound(event)) << event;
        for (const char* event : {"", "Step", "water", "../step"})
            EXPECT_FALSE(worker.PlaySound(event)) << event;
    });
}

// His animation's script may outlive him (the sprite is shared); the step
// callbacks then raise a script error instead of moving a worker gone.
TEST_F(VineyardTest, TheWorkersCallbacksAreUnboundWhenHeGoes)
{
    RunCareer([&] {
        auto worker = std::make_unique<TCharacter>();
        TAnimatedSpriteRef sprite = worker->GetSprite();
        TScript* script = sprite->GetLuaScript();
        ASSERT_EQ(script->DoLuaString("StepRight()"), 0);
        EXPECT_EQ(sprite->mDrawSpec.mMatrix.m[2][0], TCharacter::kStartX + 6);
        worker.reset();
        script = sprite->GetLuaScript();
        EXPECT_NE(script->DoLuaString("StepRight()"), 0);
        EXPECT_NE(script->DoLuaString("TaskStarted()"), 0);
        EXPECT_EQ(sprite->mDrawSpec.mMatrix.m[2][0], TCharacter::kStartX + 6);
    });
}

}  // namespace

// Effect sprites in the running engine: an effect script's particles drawn
// at the sprite's place, the shared 15 ms task stepping every live effect
// and taking a finished one out of its parent, a clock that holds effects
// still, and a script that cannot be loaded.
#include "core/windows/ScriptedWindowFixture.h"

#include "core/particles/TLuaParticleSystem.h"
#include "minigames/FxSprite.h"

namespace {

// Four particles at (40, 30) that live 0.1 s; the script is done after 0.2 s.
constexpr const char* kEffect =
    "pLife = Allocate( 1 )\n"
    "SetNumParticles( 8 )\n"
    "SetTexture( 'fx/dot.png' )\n"
    "pPosition:Init( Vec2( 40, 30 ) )\n"
    "pLife:Anim( pLife + fTimeScale( 1 ) )\n"
    "Anim( fExpire( fLess( 0.1, pLife ) ) )\n"
    "local burst = true\n"
    "local over = NewTimeout( 0.2 )\n"
    "function Update( seconds )\n"
    "  if burst then CreateParticles( 4 ) burst = false end\n"
    "  if over( seconds ) then Done() end\n"
    "end\n";

class FxSpriteTest : public ScriptedWindowTest {
protected:
    FxSpriteTest()
    {
        WritePicture("fx/dot.png", 8, 8, kRed);
        mTemp.Write("wd/assets/fx/test.lua", kEffect);
    }
    // Platform passes every 15 ms for the time given.
    static void Steps(uint32_t ms)
    {
        for (uint32_t t = 0; t < ms; t += TFxAnimTask::kStepMs) {
            Advance(TFxAnimTask::kStepMs);
            TPlatform::GetInstance()->GetTaskList()->Run(0);
        }
    }
};

TEST_F(FxSpriteTest, TheSharedTaskStepsAnEffectUntilItIsDoneAndThenTakesItOut)
{
    RunWindows([&](TWindowManager*) {
        TFxAnimTask* task = GetFxAnimTask();
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(GetFxAnimTask(), task) << "one shared task";
        EXPECT_TRUE(TPlatform::GetInstance()->GetTaskList()->Contains(task));
        EXPECT_EQ(task->GetPeriod(), 15u);

        TSpriteRef root = TSprite::Create(0, nullptr);
        TFxSpriteRef effect = CreateFxSprite(0, "fx/test.lua");
        ASSERT_NE(effect, nullptr);
        root->AddChild(effect);
        EXPECT_EQ(task->GetEffectCount(), 1);
        Steps(15);
        EXPECT_EQ(effect->GetParticleSystem().GetParticleCount(), 4);
        EXPECT_FALSE(effect->IsFinished());
        Steps(300);
        EXPECT_TRUE(effect->IsFinished());
        EXPECT_TRUE(root->GetChildren().empty()) << "taken out of its parent when done";
        EXPECT_EQ(task->GetEffectCount(), 0);
    });
}

TEST_F(FxSpriteTest, AnEffectOnAPausedClockWaitsAndOneLetGoStopsStepping)
{
    RunWindows([&](TWindowManager* manager) {
        Build("MakeDialog{}");
        TClock& clock = manager->GetTopModal()->GetClock();
        TFxAnimTask* task = GetFxAnimTask();
        task->SetClock(&clock);
        TSpriteRef root = TSprite::Create(0, nullptr);
        TFxSpriteRef effect = CreateFxSprite(0, "fx/test.lua");
        root->AddChild(effect);
        clock.Pause();
        Steps(300);
        EXPECT_EQ(effect->GetParticleSystem().GetParticleCount(), 0) << "nothing happened under the pause";
        clock.Start();
        Steps(30);
        EXPECT_EQ(effect->GetParticleSystem().GetParticleCount(), 4);

        // A clock that goes away is forgotten: the task runs on the platform time.
        task->ForgetClock(&clock);
        EXPECT_EQ(task->GetClock(), nullptr);
        root.reset();
        effect.reset();
        Steps(30);
        EXPECT_EQ(task->GetEffectCount(), 0);
    });
}

TEST_F(FxSpriteTest, TheParticlesAreDrawnAtTheSpritesPlace)
{
    RunWindows([&](TWindowManager* manager) {
        Build("MakeDialog{}");
        TFxSpriteRef effect = CreateFxSprite(0, "fx/test.lua");
        effect->mDrawSpec.mMatrix.m[2][0] = 100.0f;
        effect->mDrawSpec.mMatrix.m[2][1] = 50.0f;
        Steps(15);
        // A window that renders the sprite, as the HUD renders its effects.
        class EffectWindow : public TWindow {
        public:
            explicit EffectWindow(TSpriteRef sprite) : mSprite(std::move(sprite)) { mRect = TRect(0, 0, 320, 240); }
            void Draw() override
            {
                TRenderer::GetInstance()->Begin2d();
                mSprite->Render(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
                TRenderer::GetInstance()->End2d();
            }

        private:
            TSpriteRef mSprite;
        };
        manager->GetTopModal()->AddChild(new EffectWindow(effect), true);
        EXPECT_EQ(PixelAt(140, 80), kRed);
        EXPECT_NE(PixelAt(40, 30), kRed);
    });
}

TEST_F(FxSpriteTest, AScriptThatCannotBeLoadedGivesNoEffect)
{
    RunWindows([&](TWindowManager*) {
        EXPECT_EQ(CreateFxSprite(0, "fx/missing.lua"), nullptr);
    });
}

}  // namespace

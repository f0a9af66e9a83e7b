// Effect sprites: a sprite that owns a scripted particle system, its spec.
// Drawing tells the spec where the sprite stands and which way is up (the
// particle values "dLocus" and "dUp"); the spec may make further effects
// beside it ("CreateFx", children of the sprite that "gParent" names).
// Particles live in screen coordinates: moving the sprite moves the emitter,
// not the particles already out.
//
// A task steps its effects in whole 12 ms steps, at most 4 a pass, and only
// those that have been drawn, so an effect nobody shows stands still. A
// finished effect drops out of its task and leaves its parent at its next
// drawing. The shared task ends once it holds no effect; the next
// GetFxAnimTask makes a new one.
#pragma once

#include "core/base/TAnimTask.h"
#include "core/base/TString.h"
#include "core/particles/TLuaParticleSystem.h"
#include "core/particles/TParticleFunction.h"
#include "core/sprites/TSprite.h"

#include "lua.h"

#include <memory>
#include <vector>

class TClock;
class TFxSpriteAnimTask;

// A two-float value published to particle scripts; the sprite sets it.
class TEmitterVector : public TParticleFunction {
public:
    uint8_t GetResultWidth(uint8_t, const uint8_t*) const override { return 2; }
    bool Evaluate(TParticleContext&, TParticleEvalFrame& frame) override { return frame.Push(mValue, 2); }
    void Set(float x, float y)
    {
        mValue[0] = x;
        mValue[1] = y;
    }
    float X() const { return mValue[0]; }
    float Y() const { return mValue[1]; }

protected:
    TEmitterVector(float x, float y) : mValue{x, y} {}

private:
    float mValue[2];
};

// Where the effect stands on the screen: "dLocus".
class TEmitterLocus : public TEmitterVector {
    VL_PARTICLE_NODE(TEmitterLocus)

public:
    TEmitterLocus() : TEmitterVector(400.0f, 300.0f) {}
};

// Which way is up for the effect (unit length when it is not scaled): "dUp".
class TEmitterUp : public TEmitterVector {
    VL_PARTICLE_NODE(TEmitterUp)

public:
    TEmitterUp() : TEmitterVector(0.0f, -1.0f) {}
};

class TFxSprite : public TSprite {
    VL_CLASS_IDENTITY(TFxSprite, TSprite)

public:
    static constexpr int32_t kStepMs = 12;

    explicit TFxSprite(int layer);
    ~TFxSprite() override;

    // Publishes the emitters, runs the spec and enters the effect in the
    // task (the shared one for null). False when the spec names a script
    // file that does not exist: the effect then stays out of every task.
    bool Setup(const TString& spec, TFxSpriteAnimTask* task);
    // "CreateFx{x=, y=, layer=, spec=}" of the spec: a child effect, named
    // inside this effect's folder, of the sprite "gParent" names.
    int CreateFx(lua_State* L);

    // Publishes the place and up direction and draws the particles between
    // the children below and above; a finished effect leaves its parent.
    void Render(const TDrawSpec& parent, int depth) override;

    // One step of its task (only once it has been drawn).
    void Step();

    TLuaParticleSystem& GetParticleSystem() { return mParticles; }
    bool IsDone() const { return mParticles.IsDone(); }
    bool IsActive() const { return mActive; }
    // Whether Setup ran its spec (an effect made without one never does).
    bool IsLoaded() const { return mLoaded; }
    const TString& GetSpecFolder() const { return mSpecFolder; }
    const TEmitterLocus& GetLocus() const { return mLocus; }
    const TEmitterUp& GetUp() const { return mUp; }

private:
    friend std::shared_ptr<TFxSprite> CreateFxSprite(int, const TString&, TFxSpriteAnimTask*);

    TVec3 mParticleOffset{0.0f, 0.0f, 0.0f};
    TEmitterLocus mLocus;
    TEmitterUp mUp;
    TLuaParticleSystem mParticles;
    TString mSpecFolder;
    bool mActive = false;
    bool mLoaded = false;
};

using TFxSpriteRef = std::shared_ptr<TFxSprite>;

class TFxSpriteAnimTask : public TAnimTask {
public:
    static constexpr uint32_t kSharedPeriodMs = 15;
    static constexpr uint32_t kMaxStepsPerPass = 4;

    // Not scheduled; the last pass counts from now on the platform time.
    TFxSpriteAnimTask();
    ~TFxSpriteAnimTask() override;

    // One pass: drops gone and finished effects, steps the drawn ones once
    // per whole 12 ms since the last pass (at most 4); false once empty.
    bool Update() override;

    void Add(const TFxSpriteRef& effect);
    int GetEffectCount() const { return int(mEffects.size()); }
    uint32_t GetLastTime() const { return mLastTime; }
    // Expires when the task is deleted, so that holders of a plain pointer
    // can tell that it has gone.
    std::weak_ptr<const void> GetLifeToken() const { return mLife; }
    // A clock that is going away: the task goes back to the platform time.
    void ForgetClock(const TClock* clock);

    // Whole 12 ms steps in the time between two passes, at most 4.
    static uint32_t StepsFor(uint32_t elapsedMs);

private:
    std::vector<std::weak_ptr<TFxSprite>> mEffects;
    uint32_t mLastTime = 0;
    std::shared_ptr<const int> mLife = std::make_shared<const int>(0);
};

// The shared effects task, made on first use: on the platform time, due
// every 15 ms, on the platform's per-frame task list (which owns it and
// deletes it once it ends). Null without a platform.
TFxSpriteAnimTask* GetFxAnimTask();
// The shared task when one exists, without making one.
TFxSpriteAnimTask* FindFxAnimTask();

// A new effect of the layer running the spec (a script file when it holds
// ".lua", else Lua text), stepped by the task (the shared one for null).
// Always an effect: one whose spec is empty or missing draws nothing.
TFxSpriteRef CreateFxSprite(int layer, const TString& spec, TFxSpriteAnimTask* task = nullptr);

// The folder that child specs of an effect are named in: the spec up to its
// first "/", the whole spec when it has none.
TString FxSpecFolder(const TString& spec);

// Sprites that a script's "gParent" may name: live effects and containers.
void RegisterFxParent(TSprite* sprite);
void UnregisterFxParent(TSprite* sprite);
// The sprite "gParent" names in the state, or null (with one line in the
// log naming the caller) when it names no live effect or container.
TSprite* FxParentOf(lua_State* L, const char* caller);

// The numbers and spec of a "CreateFx" table argument at the index.
struct TFxRequest {
    float x = 0.0f;
    float y = 0.0f;
    int layer = 0;
    TString spec;
};
TFxRequest ReadFxRequest(lua_State* L, int index);

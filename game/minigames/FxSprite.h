// Effect sprites: a sprite that owns a particle system running an effect
// script (in a script state of its own) and draws it at the sprite's place.
// One shared task, repeating every 15 ms on a clock its user chooses, steps
// every live effect sprite and takes each one out of its parent once its
// script said it is done and its last particle has gone. An effect stops
// stepping when the last holder lets it go.
#pragma once

#include "core/base/TAnimTask.h"
#include "core/base/TString.h"
#include "core/sprites/TSprite.h"

#include <memory>
#include <vector>

class TClock;
class TLuaParticleSystem;
class TFxAnimTask;

class TFxSprite : public TSprite {
    VL_CLASS_IDENTITY(TFxSprite, TSprite)

public:
    TFxSprite(int layer, std::unique_ptr<TLuaParticleSystem> system);
    ~TFxSprite() override;

    // The particles at the combined placement's position, then the children.
    void Render(const TDrawSpec& parent, int depth) override;

    // One step of the effect.
    void Step(int32_t ms);
    // The script called Done and no particle is left.
    bool IsFinished() const;
    TLuaParticleSystem& GetParticleSystem() { return *mSystem; }

private:
    std::unique_ptr<TLuaParticleSystem> mSystem;
};

using TFxSpriteRef = std::shared_ptr<TFxSprite>;

class TFxAnimTask : public TAnimTask {
public:
    static constexpr uint32_t kStepMs = 15;

    // Due every 15 ms from now on the platform time.
    TFxAnimTask();
    ~TFxAnimTask() override;

    // Steps every effect it holds; one that finished leaves its parent and
    // the task. The tree is drawn again while any effect lives.
    bool Update() override;

    // The task steps the sprite from now on; it holds it weakly.
    void Add(const TFxSpriteRef& sprite);
    int GetEffectCount() const;
    // A clock that is going away: the task goes back to the platform time.
    void ForgetClock(const TClock* clock);

private:
    std::vector<std::weak_ptr<TFxSprite>> mSprites;
};

// The shared effects task, made on first use and put on the platform's
// per-frame task list (which owns it); null without a platform.
TFxAnimTask* GetFxAnimTask();

// A new effect sprite of the layer running the effect script, stepped by
// the task (the shared one for null). Null, with a line in the log, when
// the script cannot be loaded.
TFxSpriteRef CreateFxSprite(int layer, const TString& script, TFxAnimTask* task = nullptr);

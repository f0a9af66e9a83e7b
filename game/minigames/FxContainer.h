// Effect containers: a sprite holding a group of effects that one container
// script made ("CreateFx{x=, y=, layer=, spec=}" with "gParent" naming the
// container). The container steps them with a task of its own, every 32 ms,
// which its owner may stop and start again (the effects then freeze and
// catch up at most 48 ms), and passes Lua statements, events such as
// "gActive=true;" or "nParticles=20;", to all of them.
//
// The platform's task list owns the container's task: it ends by itself at
// its first pass after the last of its effects has finished or gone, even
// while the container lives on; the container then has nothing to start or
// stop any more.
#pragma once

#include "minigames/FxSprite.h"

#include <memory>
#include <vector>

class TFxConteiner : public TSprite {
    VL_CLASS_IDENTITY(TFxConteiner, TSprite)

public:
    static constexpr uint32_t kPeriodMs = 32;

    // Its task is made, not yet scheduled nor on a task list.
    explicit TFxConteiner(int layer);
    ~TFxConteiner() override;

    // The container script's "CreateFx": an effect of the spec (as it
    // stands) at (x, y) on the container's task.
    int CreateFx(lua_State* L);
    // The effect becomes one of the container's, and its child sprite.
    void AddEffect(const TFxSpriteRef& effect);
    // Runs the statement in the script state of every effect still there.
    void FireFxEvent(const TString& event);
    // Due every 32 ms from now; nothing once the task has ended.
    void Start();
    // Idle: the effects freeze; nothing once the task has ended.
    void Stop();

    // The task while it lives (owners may put it on their window's clock),
    // else null.
    TFxSpriteAnimTask* GetTask() const;
    const std::vector<std::weak_ptr<TFxSprite>>& GetEffects() const { return mEffects; }

private:
    friend std::shared_ptr<TFxConteiner> CreateFxContainer(int, const TString&);

    std::vector<std::weak_ptr<TFxSprite>> mEffects;
    TFxSpriteAnimTask* mTask;
    std::weak_ptr<const void> mTaskLife;
    // Whether a task list took the task: until then the container owns it.
    bool mTaskListed = false;
};

using TFxConteinerRef = std::shared_ptr<TFxConteiner>;

// A running container of the layer whose effects the container script file
// makes; the script's own state goes once it has run.
TFxConteinerRef CreateFxContainer(int layer, const TString& file);

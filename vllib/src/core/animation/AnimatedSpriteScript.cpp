// The native functions that an animated sprite binds into its script state.
#include "core/animation/TAnimatedSprite.h"

#include "core/animation/ScriptTaskLink.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/LuaValue.h"
#include "core/scripthost/TScript.h"
#include "lyield.h"
#include "platform/app/TPlatform.h"

#include <algorithm>

namespace {

// Holds a sprite until the task list's next pass: a sprite removed by its
// own script must not be destroyed while that script runs.
class TDeferredRelease : public TTask {
public:
    explicit TDeferredRelease(TSpriteRef sprite) : mSprite(std::move(sprite)) {}
    bool Run() override { return false; }

private:
    TSpriteRef mSprite;
};

}  // namespace

void TAnimatedSprite::BindScriptFunctions(lua_State* L)
{
    LuaBindMember(L, "SetCurrentFrame", this, &TAnimatedSprite::SetCurrentFrame);
    LuaBindMember(L, "WaitLuaNextFrame", this, &TAnimatedSprite::WaitLuaNextFrame);
    LuaBindMember(L, "Die", this, &TAnimatedSprite::Die);
    LuaBindMember(L, "Pause", this, &TAnimatedSprite::Pause);
    LuaBindMember(L, "IsPlaying", this, &TAnimatedSprite::IsPlaying);
    LuaBindMember(L, "Load", this, &TAnimatedSprite::Load);
    LuaBindMember(L, "GetScript", this, &TAnimatedSprite::GetScript);
    LuaBindMember(L, "SetAlpha", this, &TAnimatedSprite::SetAlpha);
    LuaBindMember(L, "SetLayer", this, &TSprite::SetLayer);
    LuaBindMember(L, "RemoveSprite", this, &TAnimatedSprite::RemoveSprite);
    LuaBindMember(L, "Random", this, &TAnimatedSprite::Random);
}

void TAnimatedSprite::SetCurrentFrame(int frame)
{
    if (frame < -1)
        return;
    mFrame = frame;
    if (mAnimation && frame < mAnimation->GetFrameCount())
        mAnimation->SetCurrentFrame(frame);
}

// With one argument the animation wakes every that many ms; with any other
// number it waits until something wakes it. The caller yields only where a
// yield is possible: across a native call the base would raise an error.
int TAnimatedSprite::WaitLuaNextFrame(lua_State* L)
{
    if (TScript* animation = mAnimationTask.mScript) {
        if (lua_gettop(L) == 1)
            animation->SetDelay(uint32_t(std::max(LuaToInt32(L, 1), 0)), true, true, false);
        else
            animation->Stop();
    }
    lua_settop(L, 0);
    if (!lua_canyield(L))
        return 0;
    return lua_yield(L, 0);
}

void TAnimatedSprite::Die()
{
    StopAnimation();
    DeleteRetired();
    RetireScriptState();
}

void TAnimatedSprite::Pause(bool pause, int depth)
{
    TScript* animation = mAnimationTask.mScript;
    if (!animation)
        return;
    if (mScriptState.mScript) {
        if (pause)
            animation->Stop();
        else if (animation->IsSuspended())
            animation->SetDelay(1, true, true, false);
    }
    if (depth == 0)
        return;
    for (const TSpriteRef& child : std::vector<TSpriteRef>(GetChildren()))
        if (TAnimatedSpriteRef animated = SharedAnimatedSpriteCast(child.get()))
            animated->Pause(pause, depth - 1);
}

bool TAnimatedSprite::IsPlaying(int depth)
{
    if (mAnimationTask.mScript && mAnimationTask.mScript->IsSuspended())
        return true;
    if (depth == 0)
        return false;
    for (const TSpriteRef& child : std::vector<TSpriteRef>(GetChildren()))
        if (TAnimatedSpriteRef animated = SharedAnimatedSpriteCast(child.get()))
            if (animated->IsPlaying(depth - 1))
                return true;
    return false;
}

bool TAnimatedSprite::Load(TString name, TString image, TString mask)
{
    mAnimation = TAnimatedTexture::Get(name, image, mask);
    return mAnimation != nullptr;
}

TString TAnimatedSprite::GetScript()
{
    return mAnimation ? mAnimation->GetScript() : TString();
}

void TAnimatedSprite::SetAlpha(float alpha)
{
    mDrawSpec.mAlpha = alpha;
}

void TAnimatedSprite::RemoveSprite()
{
    TSprite* parent = GetParent();
    if (!parent)
        return;
    TSpriteRef self = weak_from_this().lock();
    parent->RemoveChild(self);
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->AddTask(new TDeferredRelease(std::move(self)));
}

// low + (R mod (high - low)) for a platform random R; low when high is not
// above low (the division by zero and the wrapped span of the plain sum).
int32_t TAnimatedSprite::Random(int32_t low, int32_t high)
{
    TPlatform* platform = TPlatform::GetInstance();
    if (high <= low || !platform)
        return low;
    uint32_t span = uint32_t(high) - uint32_t(low);
    return int32_t(uint32_t(low) + platform->Random() % span);
}

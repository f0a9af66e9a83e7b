// Animated sprites: the script state and the running animation, their
// lifecycle on the platform's task list, and drawing the sprite's frame.
#include "core/animation/TAnimatedSprite.h"

#include "core/animation/AnimationScriptChunk.h"
#include "core/animation/ScriptTaskLink.h"
#include "core/base/DebugLog.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"

namespace {

// Drives a sprite's frame from Lua. SetUpScript builds the script state and Play starts a
// coroutine on it; each gets a linked task through which the platform's list can resume it.
// Stopping moves a script from its owning field to a retired list, and DeleteRetired frees those
// lists only when none of the sprite's script code is on the stack, since a script can stop or
// replace itself. Drawing, hit tests and bounds first put mFrame into the texture, which several
// sprites may share.
const char kLuaPathFormat[] = "?;?.lua;scripts/?;scripts/?.lua;%s?;%s?.lua";

}  // namespace

std::shared_ptr<TAnimatedSprite> TAnimatedSprite::Create(int layer)
{
    return std::make_shared<TAnimatedSprite>(layer);
}

TAnimatedSprite::TAnimatedSprite(int layer) : TSprite(layer)
{
}

TAnimatedSprite::~TAnimatedSprite()
{
    // The animation goes first, while the script state whose globals StopAnimation adjusts is
    // still in place.
    StopAnimation();
    RetireScriptState();
    StopAnimation();
    if (IsRunningCode()) {
        // Freeing the Lua states now would pull them from under their own
        // code; their links are cut, so they never run again.
        DebugLog("TAnimatedSprite: deleted while its own script runs; its script states are kept");
        // The kept states would otherwise still hold functions bound to a sprite that is gone.
        for (TOwnedScript& owned : mRetiredStates)
            LuaUnbindObject(owned.mScript->GetState(), this);
        return;
    }
    DeleteRetired();
}

TAnimatedSpriteRef SharedAnimatedSpriteCast(TSprite* sprite)
{
    return SharedSpriteCast<TAnimatedSprite>(sprite);
}

void TAnimatedSprite::SetTexture(std::shared_ptr<TTexture> texture)
{
    // The cast must come before the move, which empties texture. A texture of another kind leaves
    // mAnimation empty.
    mAnimation = AnimatedTextureCast(texture.get());
    TSprite::SetTexture(std::move(texture));
}

void TAnimatedSprite::Render(const TDrawSpec& parent, int depth)
{
    if (mAnimation)
        mAnimation->SetCurrentFrame(mFrame);
    TSprite::Render(parent, depth);
}

bool TAnimatedSprite::HitTest(const TPoint& point, const TDrawSpec& parent, int threshold, int depth)
{
    if (mAnimation)
        mAnimation->SetCurrentFrame(mFrame);
    return TSprite::HitTest(point, parent, threshold, depth);
}

// The rectangle that drawing fills for the sprite's frame (without the
// frame's own transform): the frame is set first, so that a texture shared
// with another sprite measures this sprite's frame, and the origin is
// mirrored as drawing mirrors it, by the combined mirroring.
TRect& TAnimatedSprite::GetBounds(TRect& out, const TDrawSpec& parent, int depth)
{
    bool placed = false;
    if (mAnimation) {
        mAnimation->SetCurrentFrame(mFrame);
        if (!(mDrawSpec.mFlags & kDrawSpecOrigin)) {
            placed = true;
            mDrawSpec.mFlags |= kDrawSpecOrigin;
            TPoint reg = mAnimation->GetFrameRegPoint(mFrame);
            // Flips on both sprite and parent cancel out in the XOR. For a frame 40 wide with
            // reg.x 10, a single horizontal flip puts the origin at 30, and a double one leaves it
            // at 10.
            unsigned mirrored = (mDrawSpec.mFlags ^ parent.mFlags) & (kDrawSpecHFlip | kDrawSpecVFlip);
            mDrawSpec.mOrigin = TVec2(float(reg.x), float(reg.y));
            if (mirrored & kDrawSpecHFlip)
                mDrawSpec.mOrigin.x = float(int(mAnimation->GetWidth()) - reg.x);
            if (mirrored & kDrawSpecVFlip)
                mDrawSpec.mOrigin.y = float(int(mAnimation->GetHeight()) - reg.y);
        }
    }
    TSprite::GetBounds(out, parent, depth);
    // The origin was lent for this one call; one that the sprite already had is left alone.
    if (placed)
        mDrawSpec.mFlags &= ~unsigned(kDrawSpecOrigin);
    return out;
}

void TAnimatedSprite::SetClock(TClock* clock)
{
    mClock = clock;
    if (mAnimationTask.mScript)
        mAnimationTask.mScript->SetClock(clock);
}

TScript* TAnimatedSprite::GetLuaScript()
{
    if (mAnimationTask.mScript)
        return mAnimationTask.mScript;
    if (!mScriptState.mScript)
        SetUpScript();
    // This can still be null: the texture's script may call die while it is being set up.
    return mScriptState.mScript;
}

void TAnimatedSprite::SetUpScript()
{
    // A state already present is replaced: its animation stops first, then it is retired and waits
    // for a later DeleteRetired.
    StopAnimation();
    DeleteRetired();
    RetireScriptState();
    auto* script = new TScript;
    script->SetClock(mClock);
    mScriptState = {script, LinkToPlatformTasks(script)};
    lua_State* L = script->GetState();
    // The raised depth keeps DeleteRetired from freeing this state if the code run below calls
    // back into the sprite.
    ++mCodeDepth;
    script->RunChunk(reinterpret_cast<const char*>(kAnimationScriptChunk), kAnimationScriptChunkSize,
                     "ganimationscript");
    BindScriptFunctions(L);
    if (mAnimation) {
        const char* folder = mAnimation->GetFolder().CStr();
        // With the folder "art/" the last two patterns become art/? and art/?.lua.
        SetLuaPath(TString::Format(kLuaPathFormat, folder, folder));
        script->DoLuaString(mAnimation->GetScript());
    }
    --mCodeDepth;
}

void TAnimatedSprite::Play(const TString& function)
{
    if (!mScriptState.mScript) {
        if (!mAnimation)
            return;
        SetUpScript();
        // The texture's script may have called die.
        if (!mScriptState.mScript)
            return;
    }
    StopAnimation();
    TScript* animation = mScriptState.mScript->CreateThreadScript();
    if (mClock)
        animation->SetClock(mClock);
    // The task is stored before the first resume, so that script code calling Stop finds the
    // animation it has to retire.
    mAnimationTask = {animation, LinkToPlatformTasks(animation)};
    // An empty name starts nothing but leaves the new coroutine linked, and GetLuaScript then
    // returns it.
    if (function.IsEmpty())
        return;
    lua_State* L = animation->GetState();
    lua_getglobal(L, function.CStr());
    if (!lua_isfunction(L, -1)) {
        DebugLog("TAnimatedSprite::Play: lua_resume error: attempt to call a %s value (%s)",
                 lua_typename(L, lua_type(L, -1)), function.CStr());
        lua_pop(L, 1);
        return;
    }
    // This first resume runs outside the task list, so mRunning does not count it and mCodeDepth
    // has to.
    ++mCodeDepth;
    animation->Resume(0, "TAnimatedSprite::Play: lua_resume error: %s");
    --mCodeDepth;
}

void TAnimatedSprite::Stop()
{
    StopAnimation();
}

void TAnimatedSprite::StopAnimation()
{
    // This frees scripts retired earlier; the one retired below stays until a later call.
    DeleteRetired();
    if (!mAnimationTask.mScript)
        return;
    if (mScriptState.mScript)
        AdoptAnimationGlobals();
    mRetiredAnimations.push_back(Retire(mAnimationTask));
}

void TAnimatedSprite::AdoptAnimationGlobals()
{
    lua_State* L = mScriptState.mScript->GetState();
    lua_getglobal(L, "_G");
    if (lua_istable(L, -1)) {
        // A thread's environment is its global table, so setting it on the pushed thread swaps the
        // state's globals. lua_setfenv pops the copied table, which leaves the thread and the
        // original table to pop.
        lua_pushthread(L);
        lua_pushvalue(L, -2);
        lua_setfenv(L, -2);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

void TAnimatedSprite::RetireScriptState()
{
    if (mScriptState.mScript)
        mRetiredStates.push_back(Retire(mScriptState));
}

TAnimatedSprite::TOwnedScript TAnimatedSprite::Retire(TOwnedScript& owned)
{
    // Cutting the link first keeps the list from running the script again. The returned copy keeps
    // the slot, whose mRunning still tells whether the script's code is on the stack.
    CutTaskLink(owned.mSlot);
    owned.mScript->Stop();
    TOwnedScript retired = owned;
    owned = TOwnedScript();
    return retired;
}

bool TAnimatedSprite::IsRunningCode() const
{
    if (mCodeDepth > 0)
        return true;
    auto running = [](const TOwnedScript& owned) { return owned.mSlot && owned.mSlot->mRunning > 0; };
    if (running(mScriptState) || running(mAnimationTask))
        return true;
    // A script retired by its own code is still running, so the retired lists count too.
    for (const auto* list : {&mRetiredAnimations, &mRetiredStates})
        for (const TOwnedScript& owned : *list)
            if (running(owned))
                return true;
    return false;
}

void TAnimatedSprite::DeleteRetired()
{
    if (IsRunningCode())
        return;
    // Coroutines first: they are threads of the states.
    std::vector<TOwnedScript> animations, states;
    // Swapping into locals leaves the member lists empty before the first script is deleted.
    animations.swap(mRetiredAnimations);
    states.swap(mRetiredStates);
    for (TOwnedScript& owned : animations)
        delete owned.mScript;
    for (TOwnedScript& owned : states)
        delete owned.mScript;
}

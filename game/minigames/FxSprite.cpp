/*
 * Runs scripted particle effects as sprites and steps them in time. CreateFxSprite binds the
 * script's CreateFx and gParent, then Setup loads the spec and puts the effect on the given task
 * or the shared one. The task's Update advances the particles in fixed steps, while Render places
 * and draws them; an effect is not stepped until it has been rendered once. Tasks hold effects
 * weakly, so an effect's life depends on its parent sprite. A registry of living parents checks
 * the raw pointers that come back from Lua.
 */
#include "minigames/FxSprite.h"

#include "core/base/DebugLog.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"
#include "core/windows/TWindowManager.h"
#include "platform/renderer/TTexture.h"
#include "platform/app/TPlatform.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Made on demand by GetFxAnimTask and reset by the task's destructor, so a later request makes a
// new one instead of using a deleted one.
TFxSpriteAnimTask* gSharedTask = nullptr;

std::unordered_set<const TSprite*>& FxParents()
{
    static std::unordered_set<const TSprite*> parents;
    return parents;
}

// A missing or non-numeric field gives the fallback. Lua also accepts numeric strings here, so
// "12" reads as 12. The stack is left as it was found.
float FieldNumber(lua_State* L, int table, const char* name, float fallback)
{
    lua_getfield(L, table, name);
    const float value = lua_isnumber(L, -1) ? float(lua_tonumber(L, -1)) : fallback;
    lua_pop(L, 1);
    return value;
}

}  // namespace

void RegisterFxParent(TSprite* sprite)
{
    FxParents().insert(sprite);
}

void UnregisterFxParent(TSprite* sprite)
{
    FxParents().erase(sprite);
}

// A light userdata says nothing about whether its object still lives. The pointer is therefore
// only looked up in the registry, and not dereferenced, before it is returned.
TSprite* FxParentOf(lua_State* L, const char* caller)
{
    lua_getglobal(L, "gParent");
    auto* named = static_cast<TSprite*>(lua_islightuserdata(L, -1) ? lua_touserdata(L, -1) : nullptr);
    lua_pop(L, 1);
    if (!named || FxParents().count(named) == 0) {
        DebugLog("%s: gParent names no effect or container any more; nothing is created", caller);
        return nullptr;
    }
    return named;
}

TFxRequest ReadFxRequest(lua_State* L, int index)
{
    TFxRequest request;
    if (!lua_istable(L, index))
        return request;
    request.x = FieldNumber(L, index, "x", 0.0f);
    request.y = FieldNumber(L, index, "y", 0.0f);
    request.layer = int(FieldNumber(L, index, "layer", 0.0f));
    lua_getfield(L, index, "spec");
    // The exact type is tested because lua_isstring would also accept a number as the spec.
    if (lua_type(L, -1) == LUA_TSTRING)
        request.spec = lua_tostring(L, -1);
    lua_pop(L, 1);
    return request;
}

// Only the part before the first slash counts: "smoke/ring/small" gives "smoke", and a spec
// without a slash is its own folder.
TString FxSpecFolder(const TString& spec)
{
    const int slash = spec.FindChar('/');
    return slash >= 0 ? spec.Mid(0, slash) : spec;
}

// Effect sprites ---------------------------------------------------------------

TFxSprite::TFxSprite(int layer) : TSprite(layer)
{
    RegisterFxParent(this);
}

TFxSprite::~TFxSprite()
{
    UnregisterFxParent(this);
    // In the shared-script mode the state outlives this effect.
    if (TScript* script = mParticles.GetScript())
        LuaUnbindObject(script->GetState(), this);
}

// The effect must already be held by a shared_ptr, since shared_from_this is used below; it cannot
// be called from the constructor. A failed load leaves the effect off every task.
bool TFxSprite::Setup(const TString& spec, TFxSpriteAnimTask* task)
{
    mParticles.RegisterValue("dLocus", &mLocus);
    mParticles.RegisterValue("dUp", &mUp);
    if (!mParticles.Load(spec)) {
        DebugLog("The effect %s cannot be loaded; it is not shown", spec.CStr());
        return false;
    }
    mLoaded = true;
    // Without a given task and without a platform there is no stepper: the effect counts as loaded
    // but does not move.
    TFxSpriteAnimTask* stepper = task ? task : GetFxAnimTask();
    if (stepper)
        stepper->Add(std::static_pointer_cast<TFxSprite>(shared_from_this()));
    return true;
}

int TFxSprite::CreateFx(lua_State* L)
{
    const int top = lua_gettop(L);
    TFxRequest request = ReadFxRequest(L, 1);
    // Specs named by an effect's script are relative to its own folder: "ring" asked for by
    // "smoke/big" becomes "smoke/ring". The container's CreateFx takes its spec unchanged.
    if (!mSpecFolder.IsEmpty())
        request.spec = mSpecFolder + "/" + request.spec;
    if (TSprite* parent = FxParentOf(L, "CreateFx")) {
        // The null task puts the child on the shared task, even when this effect is stepped by a
        // container's task. Stopping that container's task therefore does not freeze the child.
        TFxSpriteRef child = CreateFxSprite(request.layer, request.spec, nullptr);
        child->mDrawSpec.mMatrix.m[2][0] = request.x;
        child->mDrawSpec.mMatrix.m[2][1] = request.y;
        parent->AddChild(child);
    }
    lua_settop(L, top);
    return 0;
}

// Passes the effect's screen position and direction to the particle script through mLocus and mUp,
// which Setup registered, then draws from back to front: lower children, own texture, particles,
// upper children.
void TFxSprite::Render(const TDrawSpec& parent, int depth)
{
    if (!IsVisible())
        return;
    const TDrawSpec combined = mDrawSpec.Concat(parent);
    const TMat3& m = combined.mMatrix;
    mLocus.Set(m.m[2][0], m.m[2][1]);
    // Up is the screen image of (0, -1) under the combined turn.
    mUp.Set(-m.m[1][0], -m.m[1][1]);
    // From here on Step has an effect; before the first visible Render the position would not be
    // known.
    mActive = true;
    // A finished effect takes itself out of its parent. The locked reference keeps it alive during
    // RemoveChild, but it may be gone right after, so the return follows without touching a
    // member.
    if (mParticles.IsDone()) {
        if (TSprite* owner = GetParent())
            if (TSpriteRef self = weak_from_this().lock())
                owner->RemoveChild(self);
        return;
    }
    RenderChildrenUnder(combined, depth);
    if (const auto& texture = GetTexture())
        texture->DrawSprite(combined);
    mParticles.Draw(mParticleOffset);
    RenderChildrenOver(combined, depth);
}

void TFxSprite::Step()
{
    if (mActive)
        mParticles.Update(kStepMs);
}

// The result is never null: with an empty spec or a failed load it is a sprite without running
// particles. CreateFx, gParent and the folder are set before Setup, so script code run while
// loading already finds them.
TFxSpriteRef CreateFxSprite(int layer, const TString& spec, TFxSpriteAnimTask* task)
{
    auto effect = std::make_shared<TFxSprite>(layer);
    if (TScript* script = effect->mParticles.GetScript()) {
        lua_State* L = script->GetState();
        LuaBindMember(L, "CreateFx", effect.get(), &TFxSprite::CreateFx);
        lua_pushlightuserdata(L, static_cast<TSprite*>(effect.get()));
        lua_setglobal(L, "gParent");
    }
    effect->mSpecFolder = FxSpecFolder(spec);
    if (!spec.IsEmpty())
        effect->Setup(spec, task);
    return effect;
}

// The effects task -------------------------------------------------------------

TFxSpriteAnimTask::TFxSpriteAnimTask() : mLastTime(GetTime()) {}

TFxSpriteAnimTask::~TFxSpriteAnimTask()
{
    if (gSharedTask == this)
        gSharedTask = nullptr;
}

// Only whole steps count, and the cap limits how far effects jump after a long gap.
uint32_t TFxSpriteAnimTask::StepsFor(uint32_t elapsedMs)
{
    return std::min(elapsedMs / uint32_t(TFxSprite::kStepMs), kMaxStepsPerPass);
}

bool TFxSpriteAnimTask::Update()
{
    const uint32_t now = GetTime();
    const uint32_t steps = StepsFor(now - mLastTime);
    bool stepped = false;
    // A step may run script code that adds effects to this task: entries
    // are taken by index, and one added during the pass waits for the next.
    // An effect that finishes in its steps leaves at the next pass.
    const size_t count = mEffects.size();
    // The list is packed in place: from A, a vanished B and C, A stays at 0, C moves to 1 and the
    // size becomes 2. As kept never passes i, no unread entry is overwritten.
    size_t kept = 0;
    for (size_t i = 0; i < mEffects.size(); ++i) {
        TFxSpriteRef effect = mEffects[i].lock();
        if (!effect || effect->IsDone())
            continue;
        if (i < count) {
            for (uint32_t step = 0; step < steps; ++step)
                effect->Step();
            // Only active effects that were really stepped ask for a redraw.
            stepped = stepped || (steps > 0 && effect->IsActive());
        }
        // The entry is read again by index, because a step that added effects may have moved the
        // vector's storage.
        mEffects[kept++] = mEffects[i];
    }
    mEffects.resize(kept);
    // Time that gave no step, by the rounding or the cap, is dropped and not carried into the next
    // pass.
    mLastTime = now;
    if (stepped)
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->Invalidate();
    // False, once no effect is left, ends the task.
    return !mEffects.empty();
}

// Duplicates are not filtered: an effect added twice would be stepped twice as fast.
void TFxSpriteAnimTask::Add(const TFxSpriteRef& effect)
{
    if (effect)
        mEffects.push_back(effect);
}

// Does nothing unless the task runs on this very clock, so the owner of a clock may call it for
// any task.
void TFxSpriteAnimTask::ForgetClock(const TClock* clock)
{
    if (!clock || GetClock() != clock)
        return;
    // The clock may be half destroyed: the task changes clocks without
    // reading it, and starts counting again on the platform time.
    const bool idle = IsIdle();
    // The idle state is read before this Stop, which would hide whether the task was running. The
    // time is taken after the change of clock, since times of two clocks cannot be subtracted.
    Stop();
    SetClock(nullptr);
    mLastTime = GetTime();
    if (!idle)
        SetDelay(GetPeriod(), true, true, false);
}

// Unlike GetFxAnimTask this creates nothing, and gives null when there is no shared task.
TFxSpriteAnimTask* FindFxAnimTask()
{
    return gSharedTask;
}

// The platform's task list takes the new task over; gSharedTask only points at it. Without a
// platform the result is null, which callers must expect.
TFxSpriteAnimTask* GetFxAnimTask()
{
    if (gSharedTask)
        return gSharedTask;
    TPlatform* platform = TPlatform::GetInstance();
    if (!platform)
        return nullptr;
    gSharedTask = new TFxSpriteAnimTask();
    platform->GetTaskList()->Add(gSharedTask);
    gSharedTask->SetDelay(TFxSpriteAnimTask::kSharedPeriodMs, true, true, false);
    return gSharedTask;
}

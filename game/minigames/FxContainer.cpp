/*
 * Groups the effects made by one container script under one sprite and steps them with one task.
 * CreateFxContainer lists and starts the task, then runs the script, whose CreateFx calls come
 * back to the container and add effects. Once listed, the task may be deleted by its list before
 * the container goes, so later access passes through GetTask.
 */
#include "minigames/FxContainer.h"

#include "core/base/DebugLog.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"
#include "platform/app/TPlatform.h"

// The life token taken here is how the container later learns that its task has been deleted.
TFxConteiner::TFxConteiner(int layer) : TSprite(layer), mTask(new TFxSpriteAnimTask())
{
    mTaskLife = mTask->GetLifeToken();
    RegisterFxParent(this);
}

TFxConteiner::~TFxConteiner()
{
    UnregisterFxParent(this);
    // No list ever took this task, so the container still owns it.
    if (!mTaskListed) {
        delete mTask;
        return;
    }
    // A stopped task never passes again and so would never see that its
    // effects went with this container: it is woken to end by itself.
    if (TFxSpriteAnimTask* task = GetTask(); task && task->IsIdle())
        task->SetDelay(kPeriodMs, true, true, false);
}

// mTask itself is not reset when the task goes; the expired token is the only sign, so the raw
// pointer must not be used without this check.
TFxSpriteAnimTask* TFxConteiner::GetTask() const
{
    return mTaskLife.expired() ? nullptr : mTask;
}

int TFxConteiner::CreateFx(lua_State* L)
{
    const int top = lua_gettop(L);
    const TFxRequest request = ReadFxRequest(L, 1);
    // Nothing is created when the script has pointed gParent at another sprite.
    if (FxParentOf(L, "CreateFx") == this) {
        TFxSpriteRef effect = CreateFxSprite(request.layer, request.spec, GetTask());
        effect->mDrawSpec.mMatrix.m[2][0] = request.x;
        effect->mDrawSpec.mMatrix.m[2][1] = request.y;
        AddEffect(effect);
    }
    lua_settop(L, top);
    return 0;
}

void TFxConteiner::AddEffect(const TFxSpriteRef& effect)
{
    if (!effect)
        return;
    // The list holds effects weakly, so it does not keep alive one that has removed itself from
    // the sprite tree.
    mEffects.push_back(effect);
    AddChild(effect);
}

void TFxConteiner::FireFxEvent(const TString& event)
{
    if (event.IsEmpty())
        return;
    for (const auto& held : mEffects)
        if (TFxSpriteRef effect = held.lock())
            if (TScript* script = effect->GetParticleSystem().GetScript())
                script->DoLuaString(event);
}

void TFxConteiner::Start()
{
    if (TFxSpriteAnimTask* task = GetTask())
        task->SetDelay(kPeriodMs, true, true, false);
}

void TFxConteiner::Stop()
{
    if (TFxSpriteAnimTask* task = GetTask())
        task->Stop();
}

TFxConteinerRef CreateFxContainer(int layer, const TString& file)
{
    auto container = std::make_shared<TFxConteiner>(layer);
    if (TPlatform* platform = TPlatform::GetInstance()) {
        // Once the list has the task, the flag must be set, or the destructor would delete a task
        // that the list also owns.
        platform->GetTaskList()->Add(container->mTask);
        container->mTaskListed = true;
    }
    container->Start();
    TScript script;
    lua_State* L = script.GetState();
    // The cast to TSprite comes before the pointer loses its type, because FxParentOf turns it
    // back into a TSprite and compares that address.
    lua_pushlightuserdata(L, static_cast<TSprite*>(container.get()));
    lua_setglobal(L, "gParent");
    LuaBindMember(L, "CreateFx", container.get(), &TFxConteiner::CreateFx);
    if (!script.RunScript(file))
        DebugLog("CreateFxContainer: the container script %s did not run; the container stays empty", file.CStr());
    // The binding is removed while the script's state still exists; the state closes when the
    // function returns.
    LuaUnbindObject(L, container.get());
    return container;
}

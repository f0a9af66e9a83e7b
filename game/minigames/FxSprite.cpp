#include "minigames/FxSprite.h"

#include "core/base/DebugLog.h"
#include "core/particles/TLuaParticleSystem.h"
#include "core/windows/TWindowManager.h"
#include "platform/app/TPlatform.h"

#include <algorithm>

namespace {

TFxAnimTask* gSharedTask = nullptr;

}  // namespace

TFxSprite::TFxSprite(int layer, std::unique_ptr<TLuaParticleSystem> system)
    : TSprite(layer), mSystem(std::move(system))
{
}

TFxSprite::~TFxSprite() = default;

void TFxSprite::Render(const TDrawSpec& parent, int depth)
{
    if (!IsVisible())
        return;
    const TDrawSpec combined = mDrawSpec.Concat(parent);
    RenderChildrenUnder(combined, depth);
    mSystem->Draw(TVec3(combined.mMatrix.m[2][0], combined.mMatrix.m[2][1], 0.0f));
    RenderChildrenOver(combined, depth);
}

void TFxSprite::Step(int32_t ms)
{
    mSystem->Update(ms);
}

bool TFxSprite::IsFinished() const
{
    return mSystem->IsDone() && mSystem->GetParticleCount() == 0;
}

TFxAnimTask::TFxAnimTask()
{
    SetDelay(kStepMs, true, true, false);
}

TFxAnimTask::~TFxAnimTask()
{
    if (gSharedTask == this)
        gSharedTask = nullptr;
}

bool TFxAnimTask::Update()
{
    // Steps may finish effects; the list is walked over a copy of the holds.
    std::vector<TFxSpriteRef> live;
    live.reserve(mSprites.size());
    for (const auto& held : mSprites)
        if (TFxSpriteRef sprite = held.lock())
            live.push_back(sprite);
    mSprites.clear();
    for (const TFxSpriteRef& sprite : live) {
        sprite->Step(int32_t(kStepMs));
        if (!sprite->IsFinished()) {
            mSprites.push_back(sprite);
            continue;
        }
        if (TSprite* parent = sprite->GetParent())
            parent->RemoveChild(sprite);
    }
    if (!live.empty())
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->Invalidate();
    return true;
}

void TFxAnimTask::Add(const TFxSpriteRef& sprite)
{
    if (sprite)
        mSprites.push_back(sprite);
}

int TFxAnimTask::GetEffectCount() const
{
    return int(std::count_if(mSprites.begin(), mSprites.end(), [](const auto& held) { return !held.expired(); }));
}

void TFxAnimTask::ForgetClock(const TClock* clock)
{
    if (!clock || GetClock() != clock)
        return;
    // The clock may be half destroyed: the idle task changes clocks without
    // reading it.
    Stop();
    SetClock(nullptr);
    SetDelay(kStepMs, true, true, false);
}

TFxAnimTask* GetFxAnimTask()
{
    if (gSharedTask)
        return gSharedTask;
    TPlatform* platform = TPlatform::GetInstance();
    if (!platform)
        return nullptr;
    gSharedTask = new TFxAnimTask();
    platform->GetTaskList()->Add(gSharedTask);
    return gSharedTask;
}

TFxSpriteRef CreateFxSprite(int layer, const TString& script, TFxAnimTask* task)
{
    auto system = std::make_unique<TLuaParticleSystem>();
    if (!system->Load(script)) {
        DebugLog("The effect %s cannot be loaded; it is not shown", script.CStr());
        return nullptr;
    }
    auto sprite = std::make_shared<TFxSprite>(layer, std::move(system));
    if (TFxAnimTask* stepper = task ? task : GetFxAnimTask())
        stepper->Add(sprite);
    return sprite;
}

// The frame cadence and drawing the modal stack.
#include "core/windows/TWindowManager.h"

#include "core/windows/TModalWindow.h"
#include "core/windows/WindowSpiders.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TPlatformData.h"
#include "platform/renderer/TRenderer.h"

#include <algorithm>

namespace {

bool IsDisplayReady(TPlatform* platform)
{
    return platform && platform->GetData() && platform->GetData()->IsDisplayReady();
}

}  // namespace

namespace {

uint32_t FrameInterval(TPlatform* platform)
{
    TPlatformData* data = platform->GetData();
    bool hosted = data->IsHostedPage() || data->mEmbedded;
    return platform->IsForeground() || hosted ? TWindowManager::kFrameInterval : TWindowManager::kBackgroundFrameInterval;
}

}  // namespace

int32_t TWindowManager::MsUntilWork(int32_t limit)
{
    // Without a modal there is nothing to run or draw.
    TModalWindow* top = GetTopModal();
    if (!top)
        return limit;
    int32_t wait = top->GetTasks().MsUntilReady(limit);
    TPlatform* platform = TPlatform::GetInstance();
    // A movie's frames and a present still under way are looked at again soon.
    if (wait == 0 || !platform || mMoviePlaying)
        return 0;
    if (!mDirty)
        return wait;
    if (!platform->IsFlipDone())
        return 0;
    const int32_t sinceFrame = int32_t(platform->GetTime() - mLastFrameTime);
    return std::clamp(int32_t(FrameInterval(platform)) - sinceFrame, 0, wait);
}

bool TWindowManager::IsFrameDue()
{
    TPlatform* platform = TPlatform::GetInstance();
    if (!platform || !platform->IsFlipDone())
        return false;
    uint32_t interval = FrameInterval(platform);
    uint32_t now = platform->GetTime();
    // The time since the last frame, so that the wrap of the millisecond
    // time after 49.7 days stops no frame.
    if (now - mLastFrameTime < interval)
        return false;
    mLastFrameTime = now;
    return true;
}

void TWindowManager::ClearInTextureFlags()
{
    if (mModals.empty())
        return;
    TWindowClearFlags spider(~uint32_t(kWindowInTexture), true);
    spider.Process(mModals.front());
}

void TWindowManager::Update()
{
    mStopDrawing = false;
    if (mMoviePlaying || !mDirty || !IsFrameDue())
        return;
    ClearInTextureFlags();
    TModalWindow* top = GetTopModal();
    if (!top)
        return;
    TPlatform::GetInstance()->GetTaskList()->Run(1);
    // The per-frame tasks may have changed the stack.
    if (TModalWindow* current = GetTopModal())
        current->RunTasks(1);
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer->BeginDraw(false))
        return;
    mDirty = false;
    Draw(0);
    for (TWindow* overlay : mOverlays)
        overlay->DrawTree(0);
    renderer->EndDraw(true);
}

bool TWindowManager::IsCoveringLayer(TWindow* modal) const
{
    return mScreen && (modal->GetFlags() & kWindowOpaque) && modal->GetWidth() == mScreen->GetWidth() &&
           modal->GetHeight() == mScreen->GetHeight();
}

void TWindowManager::Draw(int pass)
{
    TPlatform* platform = TPlatform::GetInstance();
    if (mStopDrawing || mModals.empty() || !IsDisplayReady(platform))
        return;
    if (pass == 2 || mTopModalOnly) {
        GetTopModal()->DrawTree(pass);
        return;
    }
    // The layers below the highest one that covers the screen are hidden.
    size_t first = 0;
    for (size_t i = mModals.size(); i-- > 0;)
        if (IsCoveringLayer(mModals[i])) {
            first = i;
            break;
        }
    for (size_t i = first; i < mModals.size(); ++i) {
        if (pass == 1 && i + 1 == mModals.size())
            break;
        if (!IsDisplayReady(platform))
            return;
        mModals[i]->DrawTree(pass);
        if (mStopDrawing)
            return;
    }
}

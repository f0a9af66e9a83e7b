// The renderer stand-in's single instance.
#include "platform/TRenderer.h"

#include "platform/TPlatform.h"

namespace {

// Holds the single renderer, built by the first GetInstance call that finds a platform and freed
// by DestroyInstance. GetInstance returns null while there is neither, and HasInstance asks
// without building one.
std::unique_ptr<TRenderer> gRenderer;

}  // namespace

TRenderer* TRenderer::GetInstance()
{
    TPlatform* platform = TPlatform::GetInstance();
    if (!gRenderer && platform)
        gRenderer.reset(new TRenderer(platform->GetData()->mMainWindow));
    return gRenderer.get();
}

bool TRenderer::HasInstance()
{
    return gRenderer != nullptr;
}

void TRenderer::DestroyInstance()
{
    gRenderer.reset();
}

void TRenderer::PopClipRect()
{
    if (!mClipStack.empty())
        mClipStack.pop_back();
}

TRect TRenderer::GetClipRect() const
{
    // With nothing pushed, drawing is bounded by the whole viewport.
    return mClipStack.empty() ? mDisplay.GetViewport() : mClipStack.back();
}

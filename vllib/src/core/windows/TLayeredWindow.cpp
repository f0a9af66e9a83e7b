// The layered window.
#include "core/windows/TLayeredWindow.h"

#include "core/base/DebugLog.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/WindowSpiders.h"

#include <algorithm>

// Shows one group of children at a time. Each layer has a list of child pointers beside the base
// class's own child list, and a child may stand in several. AddChild files a child under the
// selected layer or under all of them, RemoveChild clears it from the lists, and SelectLayer turns
// the lists into visible flags.
TLayeredWindow::TLayeredWindow(uint32_t layerCount) : mLayerCount(layerCount), mLayers(layerCount)
{
}

TLayeredWindow::~TLayeredWindow() = default;

const std::vector<TWindow*>& TLayeredWindow::GetLayer(uint32_t layer) const
{
    // Static, because a reference is returned and must outlive the call.
    static const std::vector<TWindow*> kNone;
    return layer < mLayerCount ? mLayers[layer] : kNone;
}

bool TLayeredWindow::AddChild(TWindow* child, bool attach)
{
    // A child that the base class refuses enters no layer.
    if (!TWindow::AddChild(child, attach))
        return false;
    if (mCurrentLayer == kAllLayers) {
        for (std::vector<TWindow*>& layer : mLayers)
            layer.insert(layer.begin(), child);
    } else if (mCurrentLayer < mLayerCount) {
        mLayers[mCurrentLayer].insert(mLayers[mCurrentLayer].begin(), child);
    }
    return true;
}

void TLayeredWindow::RemoveChild(TWindow* child)
{
    TWindow::RemoveChild(child);
    // Every list has to let go of the child, since SelectLayer follows these pointers.
    for (std::vector<TWindow*>& layer : mLayers) {
        auto at = std::find(layer.begin(), layer.end(), child);
        if (at != layer.end())
            layer.erase(at);
    }
}

void TLayeredWindow::SelectLayer(uint32_t layer)
{
    if (layer == mCurrentLayer)
        return;
    // Scripts choose the layer, and there is no list beyond the count.
    if (layer != kAllLayers && layer >= mLayerCount) {
        DebugLog("SelectLayer: layer %u of '%s' is beyond its %u layers", layer, GetName().CStr(), mLayerCount);
        return;
    }
    mCurrentLayer = layer;
    // Hiding all children before showing the chosen list keeps a child visible that both the old
    // and the new layer hold.
    TWindowClearFlags hide(~uint32_t(kWindowVisible), false);
    VisitChildren(hide, false);
    // Selecting all layers shows the children of layer 0.
    for (TWindow* child : GetLayer(layer == kAllLayers ? 0 : layer))
        child->SetFlags(child->GetFlags() | kWindowVisible);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
}

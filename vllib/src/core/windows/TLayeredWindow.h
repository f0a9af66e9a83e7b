// TLayeredWindow: a window whose children are grouped into numbered layers,
// of which one is shown at a time (buttons show one picture per state this
// way). A child joins the layer that is current when it is added, or every
// layer while all layers are selected. Scripts cannot create it by type name.
#pragma once

#include "core/windows/TWindow.h"

#include <cstdint>
#include <vector>

// The layer number that selects every layer.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class TLayeredWindow : public TWindow {
    VL_ABSTRACT_WINDOW_IDENTITY(TLayeredWindow, TWindow)

public:
    // The number of layers is fixed here; layer 0 is current.
    explicit TLayeredWindow(uint32_t layerCount);
    ~TLayeredWindow() override;

    // Hides every child, then shows the children of the layer (those of
    // layer 0 for kAllLayers). A layer at or above the count is ignored.
    void SelectLayer(uint32_t layer);
    uint32_t GetCurrentLayer() const { return mCurrentLayer; }
    uint32_t GetLayerCount() const { return mLayerCount; }
    // The children listed in a layer, front first; empty for a layer that
    // does not exist.
    const std::vector<TWindow*>& GetLayer(uint32_t layer) const;

    // A child that joins is listed at the front of the current layer (of
    // every layer for kAllLayers); one added again is listed again.
    bool AddChild(TWindow* child, bool attach) override;
    // The child leaves the children and its first entry in every layer.
    void RemoveChild(TWindow* child) override;

private:
    uint32_t mCurrentLayer = 0;
    uint32_t mLayerCount;
    // One list per layer; the windows are owned as children.
    std::vector<std::vector<TWindow*>> mLayers;
};

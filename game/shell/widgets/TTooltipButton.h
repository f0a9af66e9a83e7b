// TTooltipButton: a button built from a family of pictures named after it
// ("_up", "_down", "_over", "_overon" for toggle buttons, and "_hit", the
// click mask) that, while the pointer is over its mask, shows a tooltip
// window above the pointer and plays a hover sound when the hover begins.
// The country scene's buildings are such buttons.
//
// The tooltip lives in the button's parent while it shows (that parent's
// children own it then) and is the button's own while it is detached.
#pragma once

#include "core/windows/TButton.h"

#include <memory>

class TSound;

class TTooltipButton : public TButton {
    VL_WINDOW_IDENTITY(TTooltipButton, TButton)

public:
    static constexpr const char* kHoverSound = "audio/sfx/gui/scene_building_over.ogg";

    TTooltipButton();
    ~TTooltipButton() override;

    // The tooltip window, named "tooltipwindow"; the button owns it.
    void SetTooltip(TWindow* tooltip);
    TWindow* GetTooltip() const { return mTooltip; }
    // The layers from folder + name + each suffix; every picture sits at
    // (0, 0) and the button takes the largest one's size.
    void SetImages(const TString& folder, const TString& name);

    bool OnMouseMove(const TPoint& point) override;
    bool OnMouseLeave() override;
    bool IsHovered() const { return mHovered != 0; }

private:
    // A picture of the current layer; null when the texture is missing or
    // the button refused it.
    TWindow* AddPicture(const std::shared_ptr<TTexture>& texture);
    void ShowTooltip();
    void PlaceTooltip();

    uint8_t mHovered = 0;
    TPoint mPointer{0, 0};
    TWindow* mTooltip = nullptr;
    // The window the shown tooltip was added to.
    TWindow* mTooltipHost = nullptr;
    std::shared_ptr<TSound> mHoverSound;
};

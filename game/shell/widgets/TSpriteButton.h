// TSpriteButton: a clickable window drawn by an animated sprite (script
// type "SpriteButton"): the buildings of the country scenes and the stamps
// of the world map. It is hovered only over the solid pixels of its hit
// sprite (the drawn sprite, or a separate "_hit" mask), with a hysteresis
// at the edge: hovering starts over alpha 120 or more and ends only below
// alpha 10. Entering and leaving play the sprite's "Over" and "Out"; while
// hovered a tooltip window may follow the mouse; a left-button press sends
// a button press named after the button at once.
#pragma once

#include "core/base/Geometry.h"
#include "core/windows/TWindow.h"

#include <memory>

class TAnimatedSprite;
class TSprite;

class TSpriteButton : public TWindow {
    VL_WINDOW_IDENTITY(TSpriteButton, TWindow)

public:
    // The hover states.
    static constexpr int kOver = 1;
    static constexpr int kOut = 2;
    // Alpha a pixel needs to start hovering, and to keep it.
    static constexpr int kEnterAlpha = 120;
    static constexpr int kStayAlpha = 10;

    TSpriteButton();
    // A tooltip that is in no parent is the button's own; one in a parent
    // belongs to that parent, which deletes it.
    ~TSpriteButton() override;

    // "playStatesAnimation" and "animation" only: the name and the
    // placement come from the script library and PostInit. The window takes
    // the size of the animation's current frame.
    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;
    bool OnMouseLeave() override;

    // A new sprite of the animation, placed at its registration point; with
    // useHitMask the texture name + "_hit" is the hit mask. The window takes
    // the size of the animation's bounds. An animation that cannot be read
    // leaves the button without sprites: it is never hovered nor drawn.
    void SetAnimation(const TString& name, bool useHitMask);
    // Keeps the window as the tooltip and names it "tooltipwindow".
    void SetTooltip(TWindow* tooltip);
    TWindow* GetTooltip() const { return mTooltip; }
    std::shared_ptr<TAnimatedSprite> GetSprite() const { return mSprite; }
    bool IsHovered() const { return mHover == kOver; }
    bool PlaysStatesAnimation() const { return mPlayStates; }

private:
    void HoverTest(const TPoint& point);
    bool HitsAt(const TPoint& point, int threshold) const;
    void EnterHover();
    void LeaveHover();
    // The tooltip shown in the button's parent, its bottom-left corner 5
    // pixels right of and above the last mouse point.
    void PlaceTooltip();
    void PlayState(const char* function);

    std::shared_ptr<TAnimatedSprite> mSprite;
    std::shared_ptr<TSprite> mHitSprite;
    int mHover = kOut;
    TWindow* mTooltip = nullptr;
    TPoint mLastMouse{0, 0};
    bool mPlayStates = true;
    // Whether the tooltip is a child of the button's parent, which then owns it.
    bool mTooltipInParent = false;
};

// TAnimWindow: a window (script type "Animation") that shows one
// script-animated sprite, sized to the animation's bounds, and asks for a
// new frame every 32 ms while it lives. "anim_file" names the animation and
// "anim_script" the function of its script that plays it ("DoAnim").
#pragma once

#include "core/animation/TAnimatedSprite.h"
#include "core/windows/TWindow.h"

#include <memory>

class TAnimWindow : public TWindow {
    VL_WINDOW_IDENTITY(TAnimWindow, TWindow)

public:
    static constexpr int kRedrawMs = 32;

    TAnimWindow();
    ~TAnimWindow() override;

    // Takes the animation and the function name, then the name and placement.
    void Init(TWindowStyle& style) override;
    // Plays the function once the table has been processed, then starts the
    // redraw timer.
    void PostInit(TWindowStyle& style) override;
    void Draw() override;
    // The tree is drawn again; the timer keeps running.
    bool OnTimer() override;

    // Gives the sprite the animation and fits the window to its bounds, the
    // bounds' left-top corner on the window's.
    void SetAnimation(const TAnimatedTextureRef& animation);
    const TString& GetAnimationFunction() const { return mFunction; }
    const std::shared_ptr<TAnimatedSprite>& GetSprite() const { return mSprite; }

private:
    TString mFunction = "DoAnim";
    std::shared_ptr<TAnimatedSprite> mSprite;
};

// Stand-in for the renderer until the drawing code arrives: it owns the
// display handler, keeps the clip stack and draws a frame as a black screen.
#pragma once

#include "core/Geometry.h"
#include "platform/TDxDisplayHandler.h"

#include <memory>
#include <vector>

class TRenderer {
public:
    // Created on first use once the platform has its main window.
    static TRenderer* GetInstance();
    static bool HasInstance();
    static void DestroyInstance();

    TDxDisplayHandler* GetDisplayHandler() { return &mDisplay; }

    void PushClipRect(const TRect& rect) { mClipStack.push_back(rect); }
    void PopClipRect();
    TRect GetClipRect() const;

    // The statistics overlay (Alt+F1); whether it is shown now.
    bool ToggleDebugInfo() { return mDebugInfo = !mDebugInfo; }
    bool IsDebugInfoShown() const { return mDebugInfo; }

    void DrawFrame() { mDisplay.PresentBlank(); }

private:
    explicit TRenderer(struct SDL_Window* window) : mDisplay(window) {}

    TDxDisplayHandler mDisplay;
    std::vector<TRect> mClipStack;
    bool mDebugInfo = false;
};

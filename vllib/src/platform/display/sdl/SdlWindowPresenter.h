// Shows presented frames in an SDL2 window: 1:1 in a window of the picture's
// size, scaled to fit and centred in any other (the full screen, or a window
// that the window system gave another size). Main thread only, like SDL's
// video calls.
#pragma once

#include "core/base/Geometry.h"
#include "platform/display/DisplayPresenter.h"
#include "platform/display/DisplayTypes.h"
#include "platform/display/PictureScaler.h"

#include <SDL_rect.h>

#include <vector>

struct SDL_Surface;
struct SDL_Window;

class SdlWindowPresenter : public DisplayPresenter {
public:
    explicit SdlWindowPresenter(SDL_Window* window) : mWindow(window) {}
    void Present(const PresentedFrame& frame) override;

private:
    // A picture of another size than the window's surface (32-bit): the
    // whole of it scaled when the window is new, else the parts that changed.
    void PresentScaled(SDL_Surface* screen, const PresentedFrame& frame, const TRect& fit, bool sameWindow);

    SDL_Window* mWindow;
    PictureScaler mScaler;
    // The window surface and sizes of the last present.
    const void* mScreen = nullptr;
    int mWidth = 0, mHeight = 0, mPictureWidth = 0, mPictureHeight = 0;
    std::vector<SDL_Rect> mRects;
};

// Where a full-screen picture lies on a larger or smaller screen: scaled to
// fit with its proportions kept, centred.
TRect FitPicture(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight);

// The desktop as SDL sees it (display 0); the default value when SDL cannot tell.
DesktopInfo SdlDesktopInfo();

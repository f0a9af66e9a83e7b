// The SDL2 window presenter.
#include "platform/display/sdl/SdlWindowPresenter.h"

#include "core/base/DebugLog.h"
#include "platform/window/WindowSystemQueries.h"

#include <SDL.h>

#include <algorithm>

// Puts a finished frame on the SDL window's surface, copying as little as it can. Present compares
// the surface and sizes with those of the last call; when they match, only the frame's changed
// parts are copied and updated. A picture of the window's size is blitted 1:1. Any other size is
// placed by FitPicture and scaled, by PresentScaled on the two 32-bit formats it handles and by
// SDL's own scaler otherwise. SdlDesktopInfo is independent of this and reports the desktop mode.
void SdlWindowPresenter::Present(const PresentedFrame& frame)
{
    SDL_Surface* screen = SDL_GetWindowSurface(mWindow);
    if (!screen) {
        DebugLog("SdlWindowPresenter: no window surface: %s", SDL_GetError());
        return;
    }
    // Wraps the frame's pixels without copying them; freeing the surface leaves them alone. SDL
    // wants the pitch in bytes, so 800 pixels become 3200.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame.pixels), frame.width,
                                                              frame.height, 32, frame.pitchPixels * 4,
                                                              SDL_PIXELFORMAT_RGB888);
    if (!picture) {
        DebugLog("SdlWindowPresenter: cannot wrap the frame: %s", SDL_GetError());
        return;
    }
    // The window as the screen shows it: a full screen that no window
    // manager granted leaves the window at its size, though SDL's surface
    // has the screen's.
    int width = screen->w, height = screen->h;
    if (WindowSizeNow(mWindow, &width, &height)) {
        // Held to the surface's size, so that the fitted rectangle cannot reach past its pixels.
        width = std::min(width, screen->w);
        height = std::min(height, screen->h);
    }
    // The window's surface keeps what was put there while its size stays:
    // only what changed is put there again.
    const bool sameWindow = screen == mScreen && width == mWidth && height == mHeight &&
                            frame.width == mPictureWidth && frame.height == mPictureHeight;
    mScreen = screen;
    mWidth = width;
    mHeight = height;
    mPictureWidth = frame.width;
    mPictureHeight = frame.height;
    if (width != frame.width || height != frame.height) {
        // The picture, scaled to fit with its proportions kept, between black bars.
        TRect fit = FitPicture(width, height, frame.width, frame.height);
        // The bars are painted once per window state; later presents write inside the fitted
        // rectangle and leave them standing.
        if (!sameWindow)
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        if (screen->format->format == SDL_PIXELFORMAT_RGB888 || screen->format->format == SDL_PIXELFORMAT_ARGB8888) {
            // PresentScaled reads frame.pixels directly, so the wrapper is no longer needed.
            SDL_FreeSurface(picture);
            PresentScaled(screen, frame, fit, sameWindow);
            return;
        }
        SDL_Rect dest{fit.left, fit.top, fit.Width(), fit.Height()};
        SDL_BlitScaled(picture, nullptr, screen, &dest);
        SDL_FreeSurface(picture);
        if (sameWindow)
            SDL_UpdateWindowSurfaceRects(mWindow, &dest, 1);
        else
            SDL_UpdateWindowSurface(mWindow);
        return;
    }
    // Without a list of changes the whole picture is copied. A list with a count of zero is
    // different: it falls through and copies nothing.
    if (!sameWindow || !frame.changed) {
        SDL_Rect dest{0, 0, frame.width, frame.height};
        SDL_BlitSurface(picture, nullptr, screen, &dest);
        SDL_FreeSurface(picture);
        SDL_UpdateWindowSurface(mWindow);
        return;
    }
    mRects.clear();
    for (int i = 0; i < frame.changedCount; ++i) {
        const TRect& part = frame.changed[i];
        SDL_Rect rect{part.left, part.top, part.Width(), part.Height()};
        // SDL writes the clipped rectangle back into its destination argument, so a copy is passed
        // and rect stays as it was for the update.
        SDL_Rect dest = rect;
        SDL_BlitSurface(picture, &rect, screen, &dest);
        mRects.push_back(rect);
    }
    SDL_FreeSurface(picture);
    if (!mRects.empty())
        SDL_UpdateWindowSurfaceRects(mWindow, mRects.data(), int(mRects.size()));
}

void SdlWindowPresenter::PresentScaled(SDL_Surface* screen, const PresentedFrame& frame, const TRect& fit,
                                       bool sameWindow)
{
    // The scaler is prepared for one picture size and place, so it is set up again when either
    // differs.
    if (!sameWindow || mScaler.Place() != fit)
        mScaler.Prepare(frame.width, frame.height, fit);
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0)
        return;
    auto* window = static_cast<uint8_t*>(screen->pixels);
    mRects.clear();
    // A window already showing the last picture takes only the parts that changed.
    const bool parts = sameWindow && frame.changed;
    // Without parts the loop runs once, for the whole fitted rectangle.
    for (int i = 0; i < (parts ? frame.changedCount : 1); ++i) {
        const TRect part = parts ? mScaler.WindowPart(frame.changed[i]) : fit;
        // A changed part may map to nothing in the window; it is neither scaled nor reported.
        if (part.Width() <= 0 || part.Height() <= 0)
            continue;
        mScaler.Scale(frame.pixels, frame.pitchPixels, window, screen->pitch, part);
        mRects.push_back({part.left, part.top, part.Width(), part.Height()});
    }
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
    // A new window needs the full update, because the bars outside the fitted rectangle were
    // painted too.
    if (!sameWindow)
        SDL_UpdateWindowSurface(mWindow);
    else if (!mRects.empty())
        SDL_UpdateWindowSurfaceRects(mWindow, mRects.data(), int(mRects.size()));
}

TRect FitPicture(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return TRect();
    // The smaller ratio wins, so both sides fit. An 800 x 600 picture on 1920 x 1080 has ratios
    // 2.4 and 1.8; at 1.8 it becomes 1440 x 1080 with left = 240.
    double scale = std::min(double(screenWidth) / pictureWidth, double(screenHeight) / pictureHeight);
    int width = int(pictureWidth * scale + 0.5), height = int(pictureHeight * scale + 0.5);
    int left = (screenWidth - width) / 2, top = (screenHeight - height) / 2;
    return TRect(left, top, left + width, top + height);
}

DesktopInfo SdlDesktopInfo()
{
    DesktopInfo info;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return info;
    info.width = mode.w;
    info.height = mode.h;
    // Depths above 16 are reported as 32, so a 24-bit mode gives 32 as well.
    info.bitsPerPixel = int(SDL_BITSPERPIXEL(mode.format)) > 16 ? 32 : int(SDL_BITSPERPIXEL(mode.format));
    // Palette depths give their number of colours, 256 for 8 bits; deeper modes give -1.
    info.colours = SDL_BITSPERPIXEL(mode.format) <= 8 ? (1 << SDL_BITSPERPIXEL(mode.format)) : -1;
    info.refreshRate = mode.refresh_rate;
    return info;
}

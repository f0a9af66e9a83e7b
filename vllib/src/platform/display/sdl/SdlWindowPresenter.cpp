// The SDL2 window presenter.
#include "platform/display/sdl/SdlWindowPresenter.h"

#include "core/DebugLog.h"

#include <SDL.h>

#include <algorithm>

void SdlWindowPresenter::Present(const PresentedFrame& frame)
{
    SDL_Surface* screen = SDL_GetWindowSurface(mWindow);
    if (!screen) {
        DebugLog("SdlWindowPresenter: no window surface: %s", SDL_GetError());
        return;
    }
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame.pixels), frame.width,
                                                              frame.height, 32, frame.pitchPixels * 4,
                                                              SDL_PIXELFORMAT_RGB888);
    if (!picture) {
        DebugLog("SdlWindowPresenter: cannot wrap the frame: %s", SDL_GetError());
        return;
    }
    SDL_Rect dest{0, 0, frame.width, frame.height};
    if (frame.fullScreen && (screen->w != frame.width || screen->h != frame.height)) {
        // Scaled to fit, the picture's proportions kept, centred.
        double scale = std::min(double(screen->w) / frame.width, double(screen->h) / frame.height);
        dest.w = int(frame.width * scale + 0.5);
        dest.h = int(frame.height * scale + 0.5);
        dest.x = (screen->w - dest.w) / 2;
        dest.y = (screen->h - dest.h) / 2;
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        SDL_BlitScaled(picture, nullptr, screen, &dest);
    } else {
        SDL_BlitSurface(picture, nullptr, screen, &dest);
    }
    SDL_FreeSurface(picture);
    SDL_UpdateWindowSurface(mWindow);
}

DesktopInfo SdlDesktopInfo()
{
    DesktopInfo info;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return info;
    info.width = mode.w;
    info.height = mode.h;
    info.bitsPerPixel = int(SDL_BITSPERPIXEL(mode.format)) > 16 ? 32 : int(SDL_BITSPERPIXEL(mode.format));
    info.colours = SDL_BITSPERPIXEL(mode.format) <= 8 ? (1 << SDL_BITSPERPIXEL(mode.format)) : -1;
    info.refreshRate = mode.refresh_rate;
    return info;
}

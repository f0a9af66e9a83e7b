// The copy of a render target's drawing from the back buffer into its
// texture, when the surface-to-surface copy is not available, and the
// texture's alpha afterwards.
#include "platform/renderer/TDxDisplayHandler.h"

#include "core/base/DebugLog.h"
#include "platform/renderer/DxError.h"
#include "platform/renderer/TDxTextureData.h"
#include "platform/renderer/TTexture.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// The shift that puts a channel field's top bit on bit 7 (negative: to the left).
int ChannelShift(uint32_t mask)
{
    int lowest = mask ? std::countr_zero(mask) : 0;
    return lowest + std::popcount(mask) - 8;
}

uint32_t Channel(uint32_t pixel, uint32_t mask, int shift)
{
    uint32_t field = pixel & mask;
    return (shift >= 0 ? field >> shift : (field & 0xFFu) << -shift) & 0xFFu;
}

// The pixel at column x of a row, by the surface's bits per pixel; 24-bit
// pixels are the 32-bit value read at their 3-byte position.
uint32_t ReadPixel(const uint8_t* row, int x, int bits)
{
    uint32_t value = 0;
    if (bits == 15 || bits == 16) {
        uint16_t word;
        std::memcpy(&word, row + x * 2, 2);
        value = word;
    } else if (bits == 24) {
        std::memcpy(&value, row + x * 3, 3);
    } else if (bits == 32) {
        std::memcpy(&value, row + x * 4, 4);
    }
    return value;
}

bool Converts(int bits)
{
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// Locks the back buffer and the texture and hands every pixel of the
// width x height area from the top-left corner, with its texel, to the
// visitor; nothing when the display's depth is not converted. The back
// buffer's failing lock is logged when asked.
template <class Visit>
void VisitTargetPixels(DisplaySurface& back, TTexture& texture, int width, int height, bool logLock, Visit visit)
{
    LockedRect locked;
    DisplayResult result = back.Lock(nullptr, locked);
    if (result != kDisplayOk) {
        if (logLock)
            ReportDxError(result, kDxFileDisplayHandler, __LINE__);
        return;
    }
    TColor32* texels;
    int pitch;
    if (!texture.Lock(&texels, &pitch)) {
        back.Unlock();
        return;
    }
    int bits = int(back.GetDesc().format.bitCount);
    for (int y = 0; y < height && Converts(bits); ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch);
        for (int x = 0; x < width; ++x)
            visit(ReadPixel(row, x, bits), texels[size_t(y) * size_t(pitch) + size_t(x)]);
    }
    texture.Unlock();
    DxFailed(back.Unlock(), kDxFileDisplayHandler, __LINE__);
}

}  // namespace

void TDxDisplayHandler::CopyTargetToTexture(const std::shared_ptr<TTexture>& texture, const TRect& asked)
{
    const std::shared_ptr<DisplaySurface>& back = mState->mBackBuffer;
    if (!texture || !back)
        return;
    // Both copies write the texture at the rectangle's pixels: nothing may lie outside it or the screen.
    TRect bounds(0, 0, std::min(int(texture->GetWidth()), back->Width()),
                 std::min(int(texture->GetHeight()), back->Height()));
    TRect rect;
    rect.Intersect(asked, bounds);
    if (rect != asked) {
        DebugLog("CopyTargetToTexture: the area (%d, %d, %d, %d) is cut to the texture and the screen", asked.left,
                 asked.top, asked.right, asked.bottom);
        if (rect.Width() <= 0 || rect.Height() <= 0)
            return;
    }
    SurfaceDc backDc;
    if (!DxFailed(back->GetDC(backDc), kDxFileDisplayHandler, __LINE__)) {
        std::shared_ptr<DisplaySurface> surface = TDxTextureData::SurfaceOf(texture.get());
        SurfaceDc textureDc;
        if (surface && !DxFailed(surface->GetDC(textureDc), kDxFileDisplayHandler, __LINE__)) {
            textureDc.StretchFrom(rect, backDc, rect);
            DxFailed(surface->ReleaseDC(textureDc), kDxFileDisplayHandler, __LINE__);
            DxFailed(back->ReleaseDC(backDc), kDxFileDisplayHandler, __LINE__);
            return;
        }
        DxFailed(back->ReleaseDC(backDc), kDxFileDisplayHandler, __LINE__);
    }
    PixelFormat f = back->GetDesc().format;
    int sr = ChannelShift(f.rMask), sg = ChannelShift(f.gMask), sb = ChannelShift(f.bMask);
    VisitTargetPixels(*back, *texture, rect.Width(), rect.Height(), true, [&](uint32_t p, TColor32& texel) {
        texel = TColor32::Pack(255, uint8_t(Channel(p, f.rMask, sr)), uint8_t(Channel(p, f.gMask, sg)),
                               uint8_t(Channel(p, f.bMask, sb)));
    });
}

void TDxDisplayHandler::MakeTextureOpaque(const std::shared_ptr<TTexture>& texture)
{
    if (!texture || !texture->HasAlpha())
        return;
    TColor32* texels;
    int pitch;
    if (!texture->Lock(&texels, &pitch))
        return;
    for (unsigned y = 0; y < texture->GetHeight(); ++y)
        for (unsigned x = 0; x < texture->GetWidth(); ++x)
            texels[size_t(y) * size_t(pitch) + x].SetA(255);
    texture->Unlock();
}

void TDxDisplayHandler::AlphaFromTarget(const std::shared_ptr<TTexture>& texture)
{
    const std::shared_ptr<DisplaySurface>& back = mState->mBackBuffer;
    if (!texture || !texture->HasAlpha() || !back)
        return;
    int width = std::min(int(texture->GetWidth()), back->Width());
    int height = std::min(int(texture->GetHeight()), back->Height());
    PixelFormat f = back->GetDesc().format;
    int sr = ChannelShift(f.rMask);
    bool wide = f.bitCount == 32;
    VisitTargetPixels(*back, *texture, width, height, false, [&](uint32_t p, TColor32& texel) {
        // A 32-bit display gives its lowest-addressed byte (blue of X8R8G8B8).
        texel.SetA(uint8_t(wide ? (p & 0xFFu) : Channel(p, f.rMask, sr)));
    });
}

// Texture pixels in a surface of the display device.
#include "platform/TDxTextureData.h"

#include "core/DebugLog.h"
#include "platform/DxError.h"
#include "platform/TDxDisplayHandler.h"
#include "platform/display/TextureUtil.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Keeps a texture's pixels in a device surface and lets the program read and write them as 32-bit
// ARGB. CreateSurface settles the sizes, and CreateDeviceTexture makes the surface in a format
// that fits the screen's depth. Lock hands out the surface's own memory when its layout is already
// ARGB; otherwise it fills mLockCopy through ConvertFromSurface, and Unlock writes that copy back
// through ConvertToSurface. Release drops the surface, and Restore makes a new one from the sizes
// kept in the object.
unsigned PowerOfTwoAtLeast(unsigned size)
{
    // Starting at 2 means that 0 and 1 also give 2; 100 gives 128. The upper bound in the loop
    // keeps the doubling from wrapping to 0 for sizes above 0x80000000.
    unsigned side = 2;
    while (side < size && side < 0x80000000u)
        side *= 2;
    return side;
}

int CountBits(uint32_t mask)
{
    return std::popcount(mask);
}

int LowestBit(uint32_t mask)
{
    // For an empty mask countr_zero would give 32, which is not a valid shift count for a 32-bit
    // value.
    return mask ? std::countr_zero(mask) : 0;
}

// A channel byte of a stored pixel: the field moved so that its top bit is bit 7.
uint32_t ReadField(uint32_t pixel, uint32_t mask)
{
    // Red of 565 has mask 0xF800: lowest bit 11 plus 5 bits minus 8 is a right shift of 8, so
    // 0xF800 reads as 0xF8. Blue, mask 0x1F, gives -3 and moves left instead, 0x1F becoming 0xF8.
    // The low bits stay zero, so a full 5-bit field reads as 0xF8, not 0xFF.
    int shift = LowestBit(mask) + CountBits(mask) - 8;
    uint32_t field = pixel & mask;
    return (shift >= 0 ? field >> shift : field << -shift) & 0xFFu;
}

// A channel byte into a field: its top bits, placed at the field.
uint32_t WriteField(uint32_t byte, uint32_t mask)
{
    if (!mask)
        return 0;
    // Green 0xFF with mask 0x07E0 has six bits: 0xFF >> 2 is 0x3F, and moved up by 5 it is 0x07E0.
    // A field may have at most 8 bits, or the first shift count would be negative.
    return ((byte >> (8 - CountBits(mask))) << LowestBit(mask)) & mask;
}

uint32_t LoadPixel(const uint8_t* p, int bytes)
{
    // A size other than 2 is taken as 4, so callers check the depth first. The copy through memcpy
    // works for a pixel at an unaligned address.
    if (bytes == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void StorePixel(uint8_t* p, int bytes, uint32_t v)
{
    if (bytes == 2) {
        uint16_t w = uint16_t(v);
        std::memcpy(p, &w, 2);
    } else {
        std::memcpy(p, &v, 4);
    }
}

}  // namespace

TDxTextureData::~TDxTextureData()
{
    Release();
}

void TDxTextureData::Release()
{
    mSurface.reset();
}

bool TDxTextureData::CreateSurface(unsigned width, unsigned height, bool clear)
{
    mPadX = mPadY = 0;
    unsigned w0 = width, h0 = height;
    TDxDisplayHandler* handler = TDxDisplayHandler::GetInstance();
    // A device that needs square textures is asked for the larger of the two rounded sides: 100 by
    // 60 becomes 128 by 128. Simple textures keep their own shape.
    if (!HasFlag(kTextureSimple) && handler && handler->RequiresSquareTextures() && width != height) {
        unsigned side = std::max(PowerOfTwoAtLeast(width), PowerOfTwoAtLeast(height));
        width = height = side;
        mPadX = int((side - w0) / 2);
        mPadY = int((side - h0) / 2);
    }
    const TDxDisplayState* state = handler ? &handler->GetState() : nullptr;
    if (!state || !state->mDirectDraw || !state->mDevice) {
        // Without a device the sizes are noted; the surface comes with the restore.
        mWidth = PowerOfTwoAtLeast(width);
        mHeight = PowerOfTwoAtLeast(height);
        // A blank texture needs no pixels from elsewhere, so Restore can make it later and it
        // counts as created already.
        return HasFlag(kTextureBlank);
    }
    bool made = CreateDeviceTexture(width, height);
    // The image keeps the requested size even when the surface behind it is larger. The sizes are
    // stored after a failure too, since Restore creates the surface from them.
    mWidth = w0;
    mHeight = h0;
    if (made) {
        if (clear)
            Clear();
        return true;
    }
    // While the display is not ready, a failed creation still counts as success: the texture has
    // no surface yet, and Restore can try again. With a ready display it is reported as a failure.
    if (!handler->IsReady())
        return true;
    Release();
    return false;
}

// A texture of the device in the screen's depth: 16-bit screens get 4444 or
// 565, others 8888 with or without alpha.
bool TDxTextureData::CreateDeviceTexture(unsigned width, unsigned height)
{
    // The handler and its device must exist; CreateSurface tests both before it calls, and they
    // are not tested again here.
    TDxDisplayHandler* handler = TDxDisplayHandler::GetInstance();
    const TDxDisplayState& state = handler->GetState();
    bool alpha = HasFlag(kTextureHasAlpha);
    bool screen16 = state.mBackBuffer && state.mBackBuffer->GetDesc().format.bitCount == 16;
    PixelLayout wanted = screen16 ? (alpha ? PixelLayout::kArgb4444 : PixelLayout::kRgb565)
                                  : (alpha ? PixelLayout::kArgb8888 : PixelLayout::kXrgb8888);
    PixelLayout layout = wanted;
    int w = int(width), h = int(height), levels = 0;
    uint32_t flags = HasFlag(kTextureMipmap) ? 0u : uint32_t(kTextureNoMipmap);
    // The size and layout are passed as variables that the call may change to what it really made,
    // so the code below compares them with the request.
    DisplayResult result = TextureUtil::CreateTexture(*state.mDevice, flags, w, h, layout, mSurface, levels);
    if (DxFailed(result, kDxFileTextureData, __LINE__)) {
        mSurface.reset();
        return false;
    }
    mPadX = int((unsigned(w) - width) / 2);
    mPadY = int((unsigned(h) - height) / 2);
    mSurfaceWidth = unsigned(w);
    mSurfaceHeight = unsigned(h);
    // Getting another layout than the 32-bit one asked for is treated as video memory running
    // short, and the handler is told. The texture is kept all the same.
    if (layout != wanted && !screen16) {
        DebugLog("D3DXCreateTexture::CreateSurface: Created a 16 bit texture when requesting 32 bits. Switching to 16 "
                 "bit mode");
        handler->OutOfVideoMemory();
    }
    return true;
}

void TDxTextureData::Clear()
{
    if (!mSurface)
        return;
    BltEffects zero;
    DisplayResult result = mSurface->Blt(nullptr, nullptr, nullptr, kBltColorFill, &zero);
    // A lost surface must be restored before it can be filled. The fill is repeated once, and
    // whatever error remains is only reported.
    if (result == kErrSurfaceLost) {
        DxFailed(mSurface->Restore(), kDxFileTextureData, __LINE__);
        result = mSurface->Blt(nullptr, nullptr, nullptr, kBltColorFill, &zero);
    }
    DxFailed(result, kDxFileTextureData, __LINE__);
}

void TDxTextureData::Restore()
{
    if (!mFileName.IsEmpty())
        return;   // images are reloaded by the texture loader
    if (CreateSurface(mWidth, mHeight, true))
        return;
    DebugLog("TDxTextureData::Restore: Failed to restore %dx%d texture (%d,%d)", int(mWidth), int(mHeight),
             int(mSurfaceWidth), int(mSurfaceHeight));
    if (TDxDisplayHandler* handler = TDxDisplayHandler::GetInstance())
        handler->SetDxBrokenThrottled();
}

bool TDxTextureData::SetPixels(unsigned width, unsigned height, const TColor32* pixels)
{
    if (!mSurface)
        return false;
    // Clipped to the surface, so a larger source loses its right and bottom edges. The source
    // pitch below still uses the full width, as the rows in memory have not become shorter.
    TRect area(0, 0, int(std::min(width, mSurfaceWidth)), int(std::min(height, mSurfaceHeight)));
    if (area.Width() <= 0 || area.Height() <= 0)
        return true;
    bool mipmap = mSurface->MipLevels() > 1;
    DxFailed(TextureUtil::LoadTextureFromMemory(*mSurface, mipmap ? -1 : 0, &pixels->argb, int(width) * 4, &area,
                                                mipmap ? kLoadFilterLinear : kLoadFilterPoint),
             kDxFileTextureData, __LINE__);
    return true;
}

bool TDxTextureData::Lock(TColor32** pixels, int* pitch)
{
    // One converted lock at a time: a second would overwrite the copy that the first caller is
    // still using.
    if (!mSurface || mLockedCopy)
        return false;
    // This layout is handed out in place, and the surface stays locked until Unlock. Its pitch is
    // in bytes while callers count pixels, so 1024 becomes 256.
    if (mSurface->Layout() == PixelLayout::kArgb8888) {
        LockedRect locked;
        if (DxFailed(mSurface->Lock(nullptr, locked), kDxFileTextureData, __LINE__))
            return false;
        *pixels = static_cast<TColor32*>(locked.bits);
        *pitch = locked.pitch / 4;
        return true;
    }
    *pitch = mSurface->Width();
    // Sized by the surface, not the image, so that the pitch equals the surface width. Entries
    // outside the image area keep the default colour.
    mLockCopy.assign(size_t(mSurface->Width()) * size_t(mSurface->Height()), TColor32());
    if (!ConvertFromSurface(mLockCopy.data(), *pitch)) {
        mLockCopy.clear();
        return false;
    }
    mLockedCopy = true;
    *pixels = mLockCopy.data();
    return true;
}

void TDxTextureData::Unlock()
{
    // Without a copy the caller was working in the surface's own memory, so the surface itself is
    // unlocked.
    if (!mLockedCopy) {
        if (mSurface)
            DxFailed(mSurface->Unlock(), kDxFileTextureData, __LINE__);
        return;
    }
    // Must run before the copy is cleared, and with the same pitch that Lock gave out. The surface
    // has to be there still, so Release must not come between Lock and Unlock.
    ConvertToSurface(mLockCopy.data(), mSurface->Width());
    mLockCopy.clear();
    mLockedCopy = false;
}

// Reads the image area into 32-bit ARGB; alpha comes from the surface only
// when the texture has an alpha channel.
bool TDxTextureData::ConvertFromSurface(TColor32* pixels, int pitch)
{
    LockedRect locked;
    if (DxFailed(mSurface->Lock(nullptr, locked), kDxFileTextureData, __LINE__))
        return false;
    PixelFormat f = mSurface->GetDesc().format;
    int bytes = int(f.bitCount / 8);
    // Without the flag, or without alpha bits in the format, each pixel reads as opaque.
    bool alpha = HasFlag(kTextureHasAlpha) && f.aMask;
    int w = std::min(int(mWidth), mSurface->Width()), h = std::min(int(mHeight), mSurface->Height());
    // Depths other than 16 and 32 bits skip the loop, but the surface is still unlocked before
    // false is returned.
    for (int y = 0; y < h && (bytes == 2 || bytes == 4); ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch);
        for (int x = 0; x < w; ++x) {
            uint32_t p = LoadPixel(row + x * bytes, bytes);
            uint32_t a = alpha ? ReadField(p, f.aMask) : 255u;
            pixels[size_t(y) * size_t(pitch) + size_t(x)] =
                TColor32::Pack(uint8_t(a), uint8_t(ReadField(p, f.rMask)), uint8_t(ReadField(p, f.gMask)),
                               uint8_t(ReadField(p, f.bMask)));
        }
    }
    DxFailed(mSurface->Unlock(), kDxFileTextureData, __LINE__);
    return bytes == 2 || bytes == 4;
}

bool TDxTextureData::ConvertToSurface(const TColor32* pixels, int pitch)
{
    LockedRect locked;
    if (DxFailed(mSurface->Lock(nullptr, locked), kDxFileTextureData, __LINE__))
        return false;
    PixelFormat f = mSurface->GetDesc().format;
    int bytes = int(f.bitCount / 8);
    bool alpha = HasFlag(kTextureHasAlpha);
    int w = std::min(int(mWidth), mSurface->Width()), h = std::min(int(mHeight), mSurface->Height());
    for (int y = 0; y < h && (bytes == 2 || bytes == 4); ++y) {
        // Rows are found through the byte pitch, since a surface row can be longer than its pixels
        // need.
        uint8_t* row = static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch);
        for (int x = 0; x < w; ++x) {
            TColor32 c = pixels[size_t(y) * size_t(pitch) + size_t(x)];
            // Without an alpha channel the whole alpha field is set, which stores an opaque pixel;
            // a format with no alpha bits has a mask of 0 here and nothing is added.
            uint32_t v = WriteField(c.GetR(), f.rMask) | WriteField(c.GetG(), f.gMask) | WriteField(c.GetB(), f.bMask) |
                         (alpha ? WriteField(c.GetA(), f.aMask) : f.aMask);
            StorePixel(row + x * bytes, bytes, v);
        }
    }
    return !DxFailed(mSurface->Unlock(), kDxFileTextureData, __LINE__);
}

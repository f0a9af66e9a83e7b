// Texture surfaces: creation in the formats and memories the device takes,
// clearing, release and rebuild around display resets.
#include "platform/renderer/TDxTextureData.h"

#include "core/base/DebugLog.h"
#include "core/files/TFile.h"
#include "platform/renderer/DxError.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/renderer/TTexture.h"

#include <algorithm>

namespace {

// The smallest power of two not below the size, at least 2.
unsigned PowerOfTwoAtLeast(unsigned size)
{
    unsigned side = 2;
    while (side < size && side < 0x80000000u)
        side *= 2;
    return side;
}

// The screen's format, from the device context's back buffer.
PixelFormat ScreenFormat(const TDxDisplayState& state)
{
    const std::shared_ptr<DisplaySurface>& back =
        state.mContext && state.mContext->GetBackBuffer() ? state.mContext->GetBackBuffer() : state.mBackBuffer;
    if (!back) {
        ReportDxError(kErrPointer, kDxFileTextureData, __LINE__);
        return FormatOf(PixelLayout::kXrgb8888);
    }
    return back->GetDesc().format;
}

// The screen's format with an alpha channel: 4-4-4-4 on 16-bit screens,
// an 8-bit alpha byte above the colours otherwise.
PixelFormat ScreenFormatWithAlpha(const PixelFormat& screen)
{
    if (screen.bitCount == 16)
        return FormatOf(PixelLayout::kArgb4444);
    PixelFormat format = screen;
    format.flags |= kPixelAlpha;
    format.bitCount = 32;
    format.aMask = 0xFF000000u;
    return format;
}

uint32_t SwitchedMemory(uint32_t caps)
{
    return caps ^ (kSurfaceVideoMemory | kSurfaceSystemMemory);
}

}  // namespace

bool ImageFileExists(const TString& name)
{
    int question = name.FindChar('?');
    TString bare = question >= 0 ? name.Mid(0, question) : name;
    for (const char* extension : {"", ".jp2", ".png", ".jpg"})
        if (FileExists((bare + extension).CStr()))
            return true;
    return false;
}

std::shared_ptr<DisplaySurface> TDxTextureData::SurfaceOf(const TTexture* texture)
{
    if (!texture || !texture->GetData())
        return nullptr;
    return static_cast<const TDxTextureData*>(texture->GetData())->GetSurface();
}

TDxTextureData::~TDxTextureData()
{
    mLockCopy.reset();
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
        return HasFlag(kTextureBlank);
    }
    PixelFormat screen = ScreenFormat(*state);
    DisplayResult result = kDisplayOk;
    if (HasFlag(kTextureSimple)) {
        result = CreatePlainSurface(width, height, screen);
        // A mode without such surfaces: the texture gets one when the display is restored.
        if (!mSurface && result == kErrUnsupportedMode && !HasFlag(kTextureHasAlpha)) {
            mWidth = PowerOfTwoAtLeast(width);
            mHeight = PowerOfTwoAtLeast(height);
            return HasFlag(kTextureBlank);
        }
    }
    // A surface that survived a display reset is used again.
    if (!mSurface)
        result = CreateDeviceTexture(width, height, screen);
    mWidth = w0;
    mHeight = h0;
    if (mSurface) {
        if (clear)
            Clear();
        return true;
    }
    if (!handler->IsReady() || result == kErrUnsupportedMode)
        return true;
    Release();
    return false;
}

// An off-screen plain surface in the screen's format (with an alpha channel
// when the texture has one), in video memory on a hardware device unless
// the texture is slow.
DisplayResult TDxTextureData::CreatePlainSurface(unsigned width, unsigned height, const PixelFormat& screen)
{
    mMadeByD3DX = false;
    mMipLevels = 0;
    mSurface.reset();
    TDxDisplayState& state = TDxDisplayHandler::GetInstance()->GetState();
    SurfaceRequest request;
    request.width = int(width);
    request.height = int(height);
    request.format = screen;
    bool video = state.mContext && state.mContext->mHardwareDevice && !HasFlag(kTextureSlow);
    request.caps = kSurfaceOffscreen | (video ? kSurfaceVideoMemory : kSurfaceSystemMemory);
    DisplayResult result;
    if (HasFlag(kTextureHasAlpha)) {
        result = CreatePlainAlphaSurface(request, screen);
    } else {
        result = state.mDirectDraw->CreateSurface(request, mSurface);
        if (result != kDisplayOk && result != kErrUnsupportedMode) {
            ReportDxError(result, kDxFileTextureData, __LINE__);
            request.caps = SwitchedMemory(request.caps);
            result = state.mDirectDraw->CreateSurface(request, mSurface);
            DxFailed(result, kDxFileTextureData, __LINE__);
        }
    }
    if (mSurface) {
        mSurfaceWidth = unsigned(mSurface->Width());
        mSurfaceHeight = unsigned(mSurface->Height());
    }
    return result;
}

// The device's best alpha format first, then the screen's format with
// alpha (in the asked memory, then in video memory), last the screen's own
// format as a texture.
DisplayResult TDxTextureData::CreatePlainAlphaSurface(SurfaceRequest request, const PixelFormat& screen)
{
    TDxDisplayState& state = TDxDisplayHandler::GetInstance()->GetState();
    DisplayDriver& driver = *state.mDirectDraw;
    int depth = int(screen.bitCount);
    const PixelFormat* cached = CachedAlphaTextureFormat(depth, state.mDevice);
    if (!cached) {
        FindAlphaTextureFormat(state.mDevice, depth);
        cached = CachedAlphaTextureFormat(depth, state.mDevice);
    }
    DisplayResult result = kErrUnsupported;
    if (cached) {
        request.format = *cached;
        result = driver.CreateSurface(request, mSurface);
        DxFailed(result, kDxFileTextureData, __LINE__);
    }
    if (!mSurface) {
        request.format = ScreenFormatWithAlpha(screen);
        result = driver.CreateSurface(request, mSurface);
        if (result != kDisplayOk) {
            request.caps = (request.caps & ~uint32_t(kSurfaceSystemMemory)) | kSurfaceVideoMemory;
            result = driver.CreateSurface(request, mSurface);
        }
    }
    if (!mSurface) {
        SurfaceRequest last;
        last.caps = kSurfaceTexture;
        last.width = request.width;
        last.height = request.height;
        last.format = screen;
        result = driver.CreateSurface(last, mSurface);
        DxFailed(result, kDxFileTextureData, __LINE__);
    }
    if (mSurface && !mSurface->GetDesc().format.HasAlpha())
        DebugLog("SURFACE request FAILED to get DDPF_ALPHAPIXELS.");
    return result;
}

// A texture of the device in the screen's depth: 16-bit screens get 4444 or
// 565, others 8888 with or without alpha.
DisplayResult TDxTextureData::CreateDeviceTexture(unsigned width, unsigned height, const PixelFormat& screen)
{
    TDxDisplayHandler* handler = TDxDisplayHandler::GetInstance();
    const TDxDisplayState& state = handler->GetState();
    bool alpha = HasFlag(kTextureHasAlpha);
    bool screen16 = screen.bitCount == 16;
    PixelLayout wanted = screen16 ? (alpha ? PixelLayout::kArgb4444 : PixelLayout::kRgb565)
                                  : (alpha ? PixelLayout::kArgb8888 : PixelLayout::kXrgb8888);
    PixelLayout layout = wanted;
    bool mipmap = HasFlag(kTextureMipmap);
    mMipLevels = mipmap ? -1 : 0;
    int w = int(width), h = int(height), levels = 0;
    uint32_t flags = mipmap ? 0u : uint32_t(kTextureNoMipmap);
    DisplayResult result = TextureUtil::CreateTexture(*state.mDevice, flags, w, h, layout, mSurface, levels);
    if (DxFailed(result, kDxFileTextureData, __LINE__)) {
        mSurface.reset();
        return result;
    }
    mPadX = int((unsigned(w) - width) / 2);
    mPadY = int((unsigned(h) - height) / 2);
    mSurfaceWidth = unsigned(w);
    mSurfaceHeight = unsigned(h);
    mMadeByD3DX = true;
    if (layout != wanted && !screen16) {
        DebugLog("D3DXCreateTexture::CreateSurface: Created a 16 bit texture when requesting 32 bits. Switching to 16 "
                 "bit mode");
        handler->OutOfVideoMemory();
    }
    return kDisplayOk;
}

void TDxTextureData::Clear()
{
    if (!mSurface)
        return;
    BltEffects zero;
    DisplayResult result = mSurface->Blt(nullptr, nullptr, nullptr, kBltColorFill, &zero);
    if (result == kErrSurfaceLost) {
        DxFailed(mSurface->Restore(), kDxFileTextureData, __LINE__);
        result = mSurface->Blt(nullptr, nullptr, nullptr, kBltColorFill, &zero);
    }
    DxFailed(result, kDxFileTextureData, __LINE__);
}

void TDxTextureData::Restore()
{
    TDxDisplayHandler* handler = TDxDisplayHandler::GetInstance();
    if (!mFileName.IsEmpty()) {
        bool masked = !mMaskName.IsEmpty();
        if (Load(mFileName.CStr(), masked ? mMaskName.CStr() : nullptr))
            return;
        if (masked)
            DebugLog("TDxTextureData::Restore: Failed to restore from file %s and %s.", mFileName.CStr(),
                     mMaskName.CStr());
        else
            DebugLog("TDxTextureData::Restore: Failed to restore from file %s.", mFileName.CStr());
        // Files that are still there should load: the display is at fault, so it is reset again later.
        if (handler && ImageFileExists(mFileName) && (!masked || ImageFileExists(mMaskName)))
            handler->SetDxBrokenThrottled();
        return;
    }
    if (CreateSurface(mWidth, mHeight, true))
        return;
    DebugLog("TDxTextureData::Restore: Failed to restore %dx%d texture (%d,%d)", int(mWidth), int(mHeight),
             int(mSurfaceWidth), int(mSurfaceHeight));
    if (handler)
        handler->SetDxBrokenThrottled();
}

// Loading a texture's pixels from image files: the "?" options of a name,
// the search for the file's extension, the alpha mask and the size limits.
#include "platform/renderer/TTextureData.h"

#include "core/files/TFile.h"
#include "platform/images/ImageReaders.h"
#include "platform/app/Settings.h"
#include "platform/renderer/TRenderer.h"

namespace {

bool Contains(const TString& text, const char* part)
{
    return text.Find(part) >= 0;
}

// A decoded image, released with the routine of the reader that made it.
struct TDecodedBuffer {
    TDecodedBuffer() = default;
    TDecodedBuffer(const TDecodedBuffer&) = delete;
    TDecodedBuffer& operator=(const TDecodedBuffer&) = delete;
    ~TDecodedBuffer()
    {
        if (pixels)
            release(pixels);
    }

    uint8_t* pixels = nullptr;
    void (*release)(uint8_t*) = nullptr;
    unsigned width = 0;
    unsigned height = 0;
    unsigned side = 0;
    int hasAlpha = 0;
};

bool ReadPng(const TString& name, TDecodedBuffer& out)
{
    out.release = &FreePngImage;
    return ReadPngImage(name.CStr(), &out.pixels, &out.width, &out.height, &out.side, &out.hasAlpha);
}

bool ReadJpeg(const TString& name, TDecodedBuffer& out)
{
    out.release = &FreeJpegImage;
    return ReadJpegImage(name.CStr(), &out.pixels, &out.width, &out.height, &out.side);
}

bool ReadJpeg2000(const TString& name, TDecodedBuffer& out)
{
    out.release = &FreeJpeg2000Image;
    return ReadJpeg2000Image(name.CStr(), &out.pixels, &out.width, &out.height, &out.side, &out.hasAlpha);
}

// The smallest power of two not below the size (1 for 1).
unsigned PowerOfTwoSide(unsigned size)
{
    unsigned side = 1;
    while (side < size)
        side *= 2;
    return side;
}

// Every pixel takes the red byte of the mask's pixel as its alpha byte.
void MergeMaskAlpha(uint8_t* image, const uint8_t* mask, unsigned side)
{
    size_t count = size_t(side) * side;
    for (size_t i = 0; i < count; ++i)
        image[i * 4 + 3] = mask[i * 4 + 2];
}

bool RequiresSquareTextures()
{
    return TRenderer::HasInstance() && TRenderer::GetInstance()->RequiresSquareTextures();
}

}  // namespace

TPoint TTextureData::GetSurfaceSize() const
{
    int64_t w = (int64_t(mWidth) + 2 * int64_t(mPadX) + 1) & ~int64_t(1);
    int64_t h = (int64_t(mHeight) + 2 * int64_t(mPadY) + 1) & ~int64_t(1);
    return {int(w), int(h)};
}

bool TTextureData::Load(const char* name, const char* mask)
{
    TString image(name);
    TString maskName(mask ? mask : "");
    TString options;
    int question = image.FindChar('?', TString::kBackwards);
    if (question >= 0) {
        options = image.Mid(question);
        image = image.Mid(0, question);
        // Flags set by options stay for the texture's lifetime.
        if (Contains(options, "slow"))
            mFlags |= kTextureSlow | kTextureSimple;
        if (Contains(options, "simple"))
            mFlags |= kTextureSimple;
        if (Contains(options, "alpha"))
            mFlags = uint8_t((mFlags | kTextureHasAlpha) & ~kTextureDetectAlpha);
        if (Contains(options, "mipmap"))
            mFlags |= kTextureMipmap;
    }

    if (!FileExists(image.CStr())) {
        if (Contains(image, ".png") || Contains(image, ".jpg") || Contains(image, ".jp2"))
            return false;
        for (const char* extension : {".png", ".jpg", ".jp2"})
            if (Load((image + extension + options).CStr(), mask))
                return true;
        return false;
    }
    bool hasMask = !maskName.IsEmpty();
    if (hasMask && !FileExists(maskName.CStr())) {
        if (Contains(maskName, ".png") || Contains(maskName, ".jpg"))
            return false;
        // The option flags are already set: the retries take the bare image.
        if (Load(image.CStr(), (maskName + ".jpg").CStr()))
            return true;
        return Load(image.CStr(), (maskName + ".png").CStr());
    }

    TDecodedBuffer picture;
    if (Contains(image, ".png")) {
        if (!ReadPng(image, picture))
            return false;
        if (HasFlag(kTextureDetectAlpha))
            mFlags = uint8_t(picture.hasAlpha ? mFlags | kTextureHasAlpha : mFlags & ~kTextureHasAlpha);
    } else if (Contains(image, ".jpg")) {
        TString automatic = image.Mid(0, image.Find(".jpg", TString::kBackwards)) + ".mask.png";
        if (IsEnabled("automergemask") && FileExists(automatic.CStr())) {
            // A caller that asked for alpha keeps it; one that asked for none gets none.
            if (HasFlag(kTextureDetectAlpha))
                mFlags |= kTextureHasAlpha;
            maskName = automatic;
            hasMask = true;
        }
        if (!ReadJpeg(image, picture))
            return false;
    } else if (Contains(image, ".jp2")) {
        if (!ReadJpeg2000(image, picture))
            return false;
        if (HasFlag(kTextureDetectAlpha))
            mFlags = uint8_t(picture.hasAlpha ? mFlags | kTextureHasAlpha : mFlags & ~kTextureHasAlpha);
    } else {
        return false;
    }

    if (hasMask) {
        TDecodedBuffer alpha;
        bool read = true;
        if (Contains(maskName, ".png"))
            read = ReadPng(maskName, alpha);
        else if (Contains(maskName, ".jpg"))
            read = ReadJpeg(maskName, alpha);
        if (!read)
            return false;
        // Buffers of different sides cannot be merged; the image keeps its own alpha.
        if (alpha.pixels && alpha.side == picture.side)
            MergeMaskAlpha(picture.pixels, alpha.pixels, picture.side);
    }

    unsigned widthSide = picture.side;
    unsigned heightSide =
        RequiresSquareTextures() && !HasFlag(kTextureSimple) ? picture.side : PowerOfTwoSide(picture.height);
    if ((widthSide > kMaxFastTextureSide || heightSide > kMaxFastTextureSide) && !HasFlag(kTextureSlow))
        return false;

    mFileName = name;
    mMaskName = maskName;
    bool created = CreateSurface(widthSide, heightSide, false);
    mPadX = int((widthSide - picture.width) / 2);
    mPadY = int((heightSide - picture.height) / 2);
    mWidth = picture.width;
    mHeight = picture.height;
    if (created)
        SetPixels(widthSide, heightSide, reinterpret_cast<const TColor32*>(picture.pixels));
    return true;
}

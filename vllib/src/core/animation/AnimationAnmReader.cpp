// The chunked ".anm" form of an animation: little-endian "ANIM", "IMGN",
// "FRMS" and an optional "SCRP" chunk. A damaged file must not make the
// reader allocate or loop by what its counts claim: every count and string
// length is held against the bytes that remain, and the load fails when one
// cannot fit. Fixed fields past the end read as 0.
#include "core/animation/AnimationFiles.h"

#include "core/base/DebugLog.h"
#include "core/files/TFile.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Larger files are not animations: nothing is read from them.
constexpr long kMaxAnmFileSize = 64L << 20;

// Bytes of a frame record without its strings and anchors, beyond the
// 4-byte count of each: six integers, the transform and the two counts.
constexpr size_t kFrameBytes = 6 * 4 + 6 * 4 + 4 + 4;
constexpr size_t kAnchorBytes = 4 + 4 + 4;

class TAnmCursor {
public:
    TAnmCursor(const unsigned char* bytes, size_t size) : mBytes(bytes), mSize(size) {}

    size_t Remaining() const { return mSize - mAt; }

    uint32_t Word()
    {
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i, ++mAt)
            if (mAt < mSize)
                word |= uint32_t(mBytes[mAt]) << (8 * i);
        if (mAt > mSize)
            mAt = mSize;
        return word;
    }
    int32_t Int() { return int32_t(Word()); }
    float Float()
    {
        uint32_t word = Word();
        float value;
        std::memcpy(&value, &word, sizeof value);
        return value;
    }
    bool Tag(const char* tag)
    {
        uint32_t word = Word();
        for (int i = 0; i < 4; ++i)
            if (char(word >> (8 * i)) != tag[i])
                return false;
        return true;
    }
    // False when the length claims more bytes than remain.
    bool String(TString& out)
    {
        int32_t length = Int();
        out = TString();
        if (length <= 0)
            return true;
        if (size_t(length) > Remaining())
            return false;
        const char* text = reinterpret_cast<const char*>(mBytes + mAt);
        out = TString(text, unsigned(strnlen(text, size_t(length))));
        mAt += size_t(length);
        return true;
    }

private:
    const unsigned char* mBytes;
    size_t mSize;
    size_t mAt = 0;
};

bool Damaged(const TString& name, const char* what)
{
    DebugLog("Animation %s: damaged .anm file (%s)", name.CStr(), what);
    return false;
}

bool ReadImageChunk(TAnmCursor& in, int version, const TString& name, TAnimationData& data)
{
    if (!in.Tag("IMGN"))
        return false;
    data.mRegX = in.Int();
    data.mRegY = in.Int();
    data.mImageWidth = in.Int();
    data.mImageHeight = in.Int();
    if (version == 1)
        for (int i = 0; i < 4; ++i)
            in.Float();
    if (!in.String(data.mImageFile) || !in.String(data.mMaskFile))
        return Damaged(name, "image name");
    return true;
}

bool ReadAnchors(TAnmCursor& in, const TString& name, TAnimationFrame& frame)
{
    int32_t count = in.Int();
    if (count <= 0)
        return true;
    if (size_t(count) > in.Remaining() / kAnchorBytes)
        return Damaged(name, "anchor count");
    frame.mAnchors.resize(size_t(count));
    for (TAnimationAnchor& anchor : frame.mAnchors) {
        anchor.mX = in.Int();
        anchor.mY = in.Int();
        if (!in.String(anchor.mName))
            return Damaged(name, "anchor name");
    }
    return true;
}

bool ReadFrame(TAnmCursor& in, int version, const TString& name, TAnimationFrame& frame)
{
    frame.mRegX = in.Int();
    frame.mRegY = in.Int();
    frame.mX = in.Int();
    frame.mY = in.Int();
    frame.mW = in.Int();
    frame.mH = in.Int();
    if (version > 1)
        frame.mAlpha = in.Float();
    for (float& value : frame.mTransform)
        value = in.Float();
    TString image;  // drawing always uses the sheet
    if (!in.String(image))
        return Damaged(name, "frame image name");
    return ReadAnchors(in, name, frame);
}

bool ReadFrameChunk(TAnmCursor& in, int version, const TString& name, TAnimationData& data)
{
    if (!in.Tag("FRMS"))
        return false;
    int32_t count = in.Int();
    if (count <= 0)
        return true;
    size_t frameBytes = kFrameBytes + (version > 1 ? 4 : 0);
    if (size_t(count) > in.Remaining() / frameBytes)
        return Damaged(name, "frame count");
    data.mFrames.resize(size_t(count));
    for (TAnimationFrame& frame : data.mFrames) {
        if (!ReadFrame(in, version, name, frame))
            return false;
        data.NoteFrameSize(frame);
    }
    return true;
}

}  // namespace

bool ParseAnimationAnm(const unsigned char* bytes, size_t size, const TString& animationName, TAnimationData& data)
{
    TAnmCursor in(bytes, size);
    if (!in.Tag("ANIM"))
        return false;
    in.Int();
    int version = in.Int();
    TString unused;
    if (!in.String(unused) || !in.String(unused))
        return Damaged(animationName, "sequence name");
    if (!ReadImageChunk(in, version, animationName, data) || !ReadFrameChunk(in, version, animationName, data))
        return false;
    if (in.Remaining() >= 4 && in.Tag("SCRP")) {
        if (!in.String(data.mScript))
            return Damaged(animationName, "script");
    } else {
        data.mScript = DefaultAnimationScript(int(data.mFrames.size()));
    }
    return true;
}

bool ReadAnimationAnm(const TString& path, const TString& animationName, TAnimationData& data)
{
    TFile file;
    if (!file.Open(path, kFileReadBinary))
        return false;
    long size = file.Length();
    if (size < 0 || size > kMaxAnmFileSize)
        return Damaged(animationName, "file size");
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    long read = size > 0 ? file.Read(bytes.data(), size) : 0;
    bytes.resize(size_t(read > 0 ? read : 0));
    return ParseAnimationAnm(bytes.data(), bytes.size(), animationName, data);
}

// Writing an animation record as XML and as ".anm" chunks.
#include "AnimationWriters.h"

#include "core/xml/TXmlNode.h"

#include <cstring>

namespace {

TString Number(int value)
{
    return TString::Format("%d", value);
}

// Shortest text that reads back as the same float.
TString Decimal(float value)
{
    // Nine significant digits are enough to tell any two floats apart: 0.1f is written as
    // 0.100000001, while 1 stays "1". The cast only spells out the promotion that a variadic call
    // makes anyway.
    return TString::Format("%.9g", double(value));
}

// Six numbers with one blank between neighbours and none at the ends, in array order, such as "1 0
// 0 1 0 0".
TString TransformText(const float transform[6])
{
    TString text;
    for (int i = 0; i < 6; ++i) {
        if (i)
            text += " ";
        text += Decimal(transform[i]);
    }
    return text;
}

bool SameTransform(const float a[6], const float b[6])
{
    // Compares bytes, not values. Equal bytes mean equal numbers, so leaving out a transform on
    // this answer loses nothing; 0 and -0 count as different, which merely writes one attribute
    // more.
    return std::memcmp(a, b, sizeof(float) * 6) == 0;
}

// Each frame spells out what reading would otherwise take from the frame
// before it: its registration point always, its transform when it differs.
void WriteFrame(TXmlNode& list, const TAnimationFrame& frame, const TAnimationFrame* previous)
{
    TXmlNode& node = *list.AddChild("frame");
    node.SetAttribute("x", Number(frame.mX));
    node.SetAttribute("y", Number(frame.mY));
    node.SetAttribute("w", Number(frame.mW));
    node.SetAttribute("h", Number(frame.mH));
    node.SetAttribute("regx", Number(frame.mRegX));
    node.SetAttribute("regy", Number(frame.mRegY));
    // Left out at 1, so a frame without the attribute stands for alpha 1.
    if (frame.mAlpha != 1.0f)
        node.SetAttribute("alpha", Decimal(frame.mAlpha));
    // A default frame stands in as the predecessor of the first one, so the first frame's
    // transform is written only when it differs from the default.
    TAnimationFrame none;
    const float* before = previous ? previous->mTransform : none.mTransform;
    // The comparison is with the frame before, not with the default. For transforms A, A, B,
    // default (A not the default), the first, third and fourth frames get the attribute; leaving
    // it out of the fourth would make it read back as B.
    if (!SameTransform(frame.mTransform, before))
        node.SetAttribute("xform", TransformText(frame.mTransform));
    for (const TAnimationAnchor& anchor : frame.mAnchors) {
        TXmlNode& child = *node.AddChild("anchor");
        child.SetAttribute("name", anchor.mName);
        child.SetAttribute("x", Number(anchor.mX));
        child.SetAttribute("y", Number(anchor.mY));
    }
}

// Collects the whole file in memory. Numbers take four bytes, lowest byte first, whatever the
// machine's own byte order, and strings carry their length in front.
class TAnmBytes {
public:
    // Copies exactly four characters and no terminator, so the tag passed in must have at least
    // four.
    void Tag(const char* tag) { mBytes.insert(mBytes.end(), tag, tag + 4); }
    void Int(int32_t value)
    {
        // The cast to unsigned makes the shift of a negative value well defined: 1 gives 01 00 00
        // 00 and -2 gives FE FF FF FF.
        for (int i = 0; i < 4; ++i)
            mBytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
    }
    void Float(float value)
    {
        int32_t word;
        // The float's bits are copied, not converted, so the value survives exactly: 1.0f is
        // 0x3F800000 and lands as 00 00 80 3F.
        std::memcpy(&word, &value, sizeof word);
        Int(word);
    }
    void String(const TString& text)
    {
        // The length counts bytes and no terminator follows: "walk" is 04 00 00 00 and then four
        // letters, an empty string just four zero bytes.
        Int(text.Length());
        mBytes.insert(mBytes.end(), text.CStr(), text.CStr() + text.Length());
    }
    std::vector<uint8_t>& Bytes() { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
};

// Fields have no names in this form, so their order and width are the format. Any change here must
// be matched by the readers and tied to a version.
void WriteAnmFrame(TAnmBytes& out, const TAnimationFrame& frame, const std::string& image, int version)
{
    for (int value : {frame.mRegX, frame.mRegY, frame.mX, frame.mY, frame.mW, frame.mH})
        out.Int(value);
    // Version 1 goes straight from the rectangle to the transform. Writing the alpha there would
    // shift everything after it by four bytes. The value is dropped without a message here; vlanim
    // refuses such data beforehand in CheckVersion.
    if (version > 1)
        out.Float(frame.mAlpha);
    for (float value : frame.mTransform)
        out.Float(value);
    out.String(image.c_str());
    // The count comes first, since nothing marks the end of the anchors.
    out.Int(int32_t(frame.mAnchors.size()));
    for (const TAnimationAnchor& anchor : frame.mAnchors) {
        out.Int(anchor.mX);
        out.Int(anchor.mY);
        out.String(anchor.mName);
    }
}

}  // namespace

std::string WriteAnimationXml(const TAnimationData& data, const TAnimationNames& names, bool withScript)
{
    TXmlNode sequence("sequence");
    sequence.SetAttribute("name", names.sequence.c_str());
    sequence.SetAttribute("source", names.source.c_str());
    TXmlNode& img = *sequence.AddChild("img");
    img.SetAttribute("regx", Number(data.mRegX));
    img.SetAttribute("regy", Number(data.mRegY));
    img.SetAttribute("w", Number(data.mImageWidth));
    img.SetAttribute("h", Number(data.mImageHeight));
    img.SetAttribute("name", data.mImageFile);
    if (!data.mMaskFile.IsEmpty())
        img.SetAttribute("mask", data.mMaskFile);
    TXmlNode& list = *sequence.AddChild("framelist");
    // Frames go out in order, each with its predecessor, because WriteFrame leaves out a transform
    // that repeats the one before.
    for (size_t i = 0; i < data.mFrames.size(); ++i)
        WriteFrame(list, data.mFrames[i], i ? &data.mFrames[i - 1] : nullptr);
    // In an attribute: element text would lose its line breaks and blanks.
    if (withScript)
        sequence.AddChild("script")->SetAttribute("luascript", data.mScript);
    return std::string("<?xml version=\"1.0\"?>\n") + sequence.ToString().CStr();
}

std::vector<uint8_t> WriteAnimationAnm(const TAnimationData& data, const TAnimationNames& names, int version,
                                       bool withScript)
{
    TAnmBytes out;
    out.Tag("ANIM");
    out.Int(0);
    out.Int(version);
    out.String(names.sequence.c_str());
    out.String(names.source.c_str());
    out.Tag("IMGN");
    for (int value : {data.mRegX, data.mRegY, data.mImageWidth, data.mImageHeight})
        out.Int(value);
    // Sixteen zero bytes that only version 1 has, between the image size and the file names.
    if (version == 1)
        for (int i = 0; i < 4; ++i)
            out.Float(0.0f);
    out.String(data.mImageFile);
    out.String(data.mMaskFile);
    out.Tag("FRMS");
    out.Int(int32_t(data.mFrames.size()));
    // The name list may be shorter than the frame list; frames past its end get an empty name, so
    // the field is still present.
    for (size_t i = 0; i < data.mFrames.size(); ++i)
        WriteAnmFrame(out, data.mFrames[i], i < names.frameImages.size() ? names.frameImages[i] : std::string(),
                      version);
    // Without a script the tag is left out too, so the file then ends after the last frame. An
    // empty script with withScript set still writes the tag and a zero length.
    if (withScript) {
        out.Tag("SCRP");
        out.String(data.mScript);
    }
    return out.Bytes();
}

// The XML form of an animation: a "sequence" with its "img", a "framelist"
// of "frame" elements with "anchor" children, and an optional "script".
#include "core/animation/AnimationFiles.h"

#include "core/base/DebugLog.h"
#include "core/xml/TXmlNode.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Turns an animation's XML document into a TAnimationData record. ReadAnimationXml finds the
// sequence node and hands its img and framelist children to ReadImage and ReadFrames, which adds
// frames one at a time so that each can inherit from the one before. The script comes last,
// because the default one is made from the number of frames read. A missing sequence ends the read
// at once, while a missing img or framelist is logged and the read goes on, returning false at the
// end with the record partly filled.
void ReadAnchors(TXmlNode& frameNode, TAnimationFrame& frame)
{
    for (size_t i = 0; i < frameNode.ChildCount(); ++i) {
        TXmlNode& node = *frameNode.ChildAt(i);
        if (node.GetName().Compare("anchor") != 0)
            continue;
        frame.mAnchors.push_back({node.GetAttribute("name"), node.GetAttribute("x").ToInt(),
                                  node.GetAttribute("y").ToInt()});
    }
}

// A frame without a registration point or a transform takes the previous
// frame's (the first frame: none).
TAnimationFrame ReadFrame(TXmlNode& node, const TAnimationFrame* previous)
{
    TAnimationFrame frame;
    frame.mX = node.GetAttribute("x").ToInt();
    frame.mY = node.GetAttribute("y").ToInt();
    frame.mW = node.GetAttribute("w").ToInt();
    frame.mH = node.GetAttribute("h").ToInt();
    TString alpha = node.GetAttribute("alpha");
    // A missing alpha means opaque, while atof turns text that is no number into 0.
    frame.mAlpha = alpha.IsEmpty() ? 1.0f : float(std::atof(alpha.CStr()));
    TString regx = node.GetAttribute("regx");
    // regx alone decides: a regy given without it is ignored, and both values come from the
    // previous frame.
    if (!regx.IsEmpty()) {
        frame.mRegX = regx.ToInt();
        frame.mRegY = node.GetAttribute("regy").ToInt();
    } else if (previous) {
        frame.mRegX = previous->mRegX;
        frame.mRegY = previous->mRegY;
    }
    // Entries the text leaves out keep the record's defaults, not the previous frame's: "2 0 0 2"
    // gives a scale by 2 with zero translation.
    TString xform = node.GetAttribute("xform");
    if (!xform.IsEmpty())
        ReadFrameTransform(xform, frame.mTransform);
    else if (previous)
        std::copy(previous->mTransform, previous->mTransform + 6, frame.mTransform);
    ReadAnchors(node, frame);
    return frame;
}

void ReadImage(TXmlNode& img, TAnimationData& data)
{
    TString regx = img.GetAttribute("regx");
    if (!regx.IsEmpty()) {
        data.mRegX = regx.ToInt();
        data.mRegY = img.GetAttribute("regy").ToInt();
    }
    data.mImageWidth = img.GetAttribute("w").ToInt();
    data.mImageHeight = img.GetAttribute("h").ToInt();
    data.mImageFile = img.GetAttribute("name");
    data.mMaskFile = img.GetAttribute("mask");
}

// False when the list holds no frame.
bool ReadFrames(TXmlNode& list, TAnimationData& data)
{
    for (size_t i = 0; i < list.ChildCount(); ++i) {
        TXmlNode& node = *list.ChildAt(i);
        if (node.GetName().Compare("frame") != 0)
            continue;
        // This points into mFrames, which push_back may reallocate; ReadFrame has finished copying
        // from it by then.
        const TAnimationFrame* previous = data.mFrames.empty() ? nullptr : &data.mFrames.back();
        data.mFrames.push_back(ReadFrame(node, previous));
        data.NoteFrameSize(data.mFrames.back());
    }
    return !data.mFrames.empty();
}

}  // namespace

bool ReadAnimationXml(const TString& path, const TString& animationName, TAnimationData& data)
{
    TXmlNode document;
    document.LoadFile(path);
    TXmlNode* sequence = document.FindChild("sequence");
    if (!sequence) {
        DebugLog("Animation %s does not contain a sequence node", animationName.CStr());
        return false;
    }
    bool ok = true;
    if (TXmlNode* img = sequence->FindChild("img")) {
        ReadImage(*img, data);
    } else {
        DebugLog("Animation %s does not contain an img node", animationName.CStr());
        ok = false;
    }
    if (TXmlNode* list = sequence->FindChild("framelist")) {
        if (!ReadFrames(*list, data)) {
            DebugLog("Animation %s does not contain any frames!", animationName.CStr());
            ok = false;
        }
    } else {
        DebugLog("Animation %s does not contain a framelist node", animationName.CStr());
        ok = false;
    }
    if (TXmlNode* script = sequence->FindChild("script")) {
        // The luascript attribute wins over the node's text when both are present.
        TString text = script->GetAttribute("luascript");
        data.mScript = text.IsEmpty() ? script->GetText() : text;
    } else {
        data.mScript = DefaultAnimationScript(int(data.mFrames.size()));
    }
    return ok;
}

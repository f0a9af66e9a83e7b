// Reading the packer's description of an animation.
#include "AnimationDescription.h"

#include "core/xml/TXmlNode.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// out already sits at the end of the animation's frame list, so previous and out point into one
// vector and nothing may be appended to it meanwhile.
bool ReadFrame(TXmlNode& node, const TFrameSource* previous, const TAnimationDescription& animation,
               TFrameSource& out, std::string& error)
{
    out.image = node.GetAttribute("image").CStr();
    if (out.image.empty()) {
        error = "a frame without an image";
        return false;
    }
    TAnimationFrame& frame = out.frame;
    frame.mRegX = previous ? previous->frame.mRegX : animation.regX;
    frame.mRegY = previous ? previous->frame.mRegY : animation.regY;
    // regx decides for both coordinates: without it a regy alone is ignored and the inherited
    // point stays.
    if (!node.GetAttribute("regx").IsEmpty()) {
        frame.mRegX = node.GetAttribute("regx").ToInt();
        frame.mRegY = node.GetAttribute("regy").ToInt();
    }
    TString alpha = node.GetAttribute("alpha");
    // Unlike the point and the transform, alpha is not inherited: a frame that leaves it out is
    // back at 1.0 even after a frame at 0.5.
    frame.mAlpha = alpha.IsEmpty() ? 1.0f : float(std::atof(alpha.CStr()));
    if (previous)
        std::copy(previous->frame.mTransform, previous->frame.mTransform + 6, frame.mTransform);
    TString xform = node.GetAttribute("xform");
    if (!xform.IsEmpty()) {
        // Entries not given are those of a plain matrix's.
        const float identity[6] = {1, 0, 0, 1, 0, 0};
        // A given xform starts from the identity, not from the inherited matrix, so "2 0 0 2"
        // keeps 0 for the last two entries whatever the previous frame had.
        std::copy(identity, identity + 6, frame.mTransform);
        if (ReadFrameTransform(xform, frame.mTransform) == 0) {
            error = "a frame transform without numbers: " + std::string(xform.CStr());
            return false;
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        TXmlNode& anchor = *node.ChildAt(i);
        if (anchor.GetName() == "anchor")
            frame.mAnchors.push_back(
                {anchor.GetAttribute("name"), anchor.GetAttribute("x").ToInt(), anchor.GetAttribute("y").ToInt()});
    }
    return true;
}

// The file attribute wins over the element's text and is taken relative to the description's
// folder. hasScript is set even when the text is empty, and a later script element replaces an
// earlier one.
bool ReadScript(TXmlNode& node, const std::string& folder, TAnimationDescription& out, std::string& error)
{
    out.hasScript = true;
    TString file = node.GetAttribute("file");
    if (file.IsEmpty()) {
        out.script = node.GetText();
        return true;
    }
    std::string text;
    std::string path = (std::filesystem::path(folder) / file.CStr()).string();
    if (!ReadText(path, text)) {
        error = "cannot read the script " + path;
        return false;
    }
    out.script = TString(text.data(), unsigned(text.size()));
    return true;
}

}  // namespace

// On failure out keeps what was read so far, including the frame that failed, so its contents
// count only after true.
bool ReadAnimationDescription(const std::string& path, TAnimationDescription& out, std::string& error)
{
    std::string text;
    if (!ReadText(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    TXmlNode document;
    document.ParseString(text.c_str());
    TXmlNode* animation = document.FindChild("animation");
    if (!animation) {
        error = path + " has no <animation> element";
        return false;
    }
    out.name = animation->GetAttribute("name").CStr();
    // Read before the children, because the first frame falls back on this point.
    out.regX = animation->GetAttribute("regx").ToInt();
    out.regY = animation->GetAttribute("regy").ToInt();
    TString padding = animation->GetAttribute("padding");
    // Absent means 1, and a negative value is raised to 0.
    out.padding = padding.IsEmpty() ? 1 : std::max(padding.ToInt(), 0);
    std::string folder = std::filesystem::path(path).parent_path().string();
    for (size_t i = 0; i < animation->ChildCount(); ++i) {
        TXmlNode& node = *animation->ChildAt(i);
        if (node.GetName() == "frame") {
            out.frames.emplace_back();
            // Taken after emplace_back, which may move the vector's elements and would leave an
            // earlier pointer dangling. For the third frame the size is 3 and previous is element
            // 1.
            const TFrameSource* previous = out.frames.size() > 1 ? &out.frames[out.frames.size() - 2] : nullptr;
            if (!ReadFrame(node, previous, out, out.frames.back(), error))
                return false;
        } else if (node.GetName() == "script") {
            if (!ReadScript(node, folder, out, error))
                return false;
        }
    }
    if (out.frames.empty()) {
        error = path + " lists no frames";
        return false;
    }
    return true;
}

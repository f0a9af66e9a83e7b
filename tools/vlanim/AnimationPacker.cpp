// From a description and its frame images to the animation record and sheet.
#include "AnimationPacker.h"

#include "core/base/Geometry.h"

#include <filesystem>
#include <map>

namespace {

// The engine takes sheets up to this size on every display.
constexpr int kMaxSheetSide = 1024;

// "walk" becomes "walk.png" and "walk.v2" becomes "walk.v2.png", because the ending is appended
// and does not replace what follows the last dot. An absolute image path takes the place of the
// folder, as path joining does.
std::string ImagePath(const std::string& folder, const std::string& image)
{
    std::filesystem::path path = std::filesystem::path(folder) / image;
    if (path.extension() != ".png")
        path += ".png";
    return path.string();
}

}  // namespace

// The first pass loads the distinct images, PackSheet places them, and the second pass gives each
// frame its rectangle. Frames and names are appended to out, so the caller has to hand in a fresh
// record.
bool PackAnimation(const TAnimationDescription& description, const std::string& framesFolder,
                   const std::string& outputStem, bool mask, TPackedAnimation& out, std::string& error)
{
    // Each image once, in the order of first use.
    std::map<std::string, size_t> index;
    std::vector<TRgbaImage> images;
    for (const TFrameSource& source : description.frames) {
        if (index.count(source.image))
            continue;
        images.emplace_back();
        if (!ReadPngImage(ImagePath(framesFolder, source.image), images.back(), error))
            return false;
        // Entered after the read succeeded, and as a position in images, which PackSheet keeps for
        // places.
        index[source.image] = images.size() - 1;
    }
    std::vector<TSheetPlace> places;
    if (!PackSheet(images, description.padding, kMaxSheetSide, kMaxSheetSide, places, out.sheet, error))
        return false;

    std::string file = std::filesystem::path(outputStem).filename().string();
    TAnimationData& data = out.data;
    data.mImageFile = (file + ".png").c_str();
    data.mMaskFile = mask ? TString((file + "_mask.png").c_str()) : TString();
    data.mRegX = description.regX;
    data.mRegY = description.regY;
    data.mImageWidth = out.sheet.width;
    data.mImageHeight = out.sheet.height;
    data.mScript = description.hasScript ? description.script : DefaultAnimationScript(int(description.frames.size()));
    for (const TFrameSource& source : description.frames) {
        TAnimationFrame frame = source.frame;
        // For frames a, b, a the index holds a=0 and b=1, so the first and third frame both get
        // the rectangle in places[0].
        const TSheetPlace& place = places[index[source.image]];
        frame.mX = place.x;
        frame.mY = place.y;
        frame.mW = place.w;
        frame.mH = place.h;
        data.mFrames.push_back(frame);
        data.NoteFrameSize(frame);
        // One name per frame, repeats included, so that WriteAnimationAnm can look names up by
        // frame number.
        out.names.frameImages.push_back(source.image);
    }
    out.names.sequence = description.name.empty() ? file : description.name;
    return true;
}

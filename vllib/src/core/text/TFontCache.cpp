// Finding, reading and keeping vector fonts by name.
#include "core/text/TFontCache.h"

#include "core/base/DebugLog.h"
#include "core/files/TFile.h"
#include "core/text/BuiltinFont.h"
#include "core/text/TVlMiniVecDraw.h"

#include <new>

namespace {

TFontCache* gCurrentCache = nullptr;

const char kBuiltinName[] = "__DEFAULT";
const char kDefaultFile[] = "fonts/default.mvec";
// Far beyond any font; a bigger file is not read whole.
constexpr long kLargestFontFile = 64L << 20;

// False when the file cannot be opened. A file that opens but cannot be
// read whole is logged and gives no bytes, so its text falls back to the
// fall-back font like that of any font without glyphs.
bool ReadFontFile(const TString& name, std::vector<uint8_t>* bytes)
{
    TFile file;
    if (!file.Open(name, kFileReadBinary))
        return false;
    long length = file.Length();
    bytes->clear();
    if (length < 0 || length > kLargestFontFile) {
        DebugLog("Font %s is too large to read (%ld bytes)", name.CStr(), length);
        return true;
    }
    bytes->resize(size_t(length));
    if (file.Read(bytes->data(), length) != length) {
        DebugLog("Font %s cannot be read", name.CStr());
        bytes->clear();
    }
    return true;
}

std::vector<uint8_t> BuiltinFontCopy()
{
    const uint8_t* data = BuiltinFontData();
    return std::vector<uint8_t>(data, data + BuiltinFontSize());
}

}  // namespace

TVecFont* TFontCache::GetFont(const TString& name)
{
    auto found = mFonts.find(name);
    if (found != mFonts.end())
        return found->second.get();
    std::unique_ptr<TVecFont> font = MakeFont(name);
    if (!font)
        DebugLog("Font not found: %s", name.CStr());
    else if (font->GetProblem())
        DebugLog("Font %s has no glyphs: %s", name.CStr(), font->GetProblem());
    TVecFont* result = font.get();
    mFonts.emplace(name, std::move(font));
    return result;
}

std::unique_ptr<TVecFont> TFontCache::MakeFont(const TString& name)
{
    try {
        std::vector<uint8_t> bytes;
        bool read = name != kBuiltinName && (ReadFontFile(name, &bytes) || ReadFontFile(kDefaultFile, &bytes));
        if (!read)
            bytes = BuiltinFontCopy();
        return std::make_unique<TVecFont>(std::move(bytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void TFontCache::Clear()
{
    // Cached glyphs are known by where their outlines lie in a font's data;
    // that memory may hold another font's outlines next.
    if (!mFonts.empty())
        if (TVlMiniVecDraw* draw = TVlMiniVecDraw::GetCurrent())
            draw->GetGlyphCache().Clear();
    mFonts.clear();
}

TFontCache* TFontCache::GetCurrent()
{
    return gCurrentCache;
}

void TFontCache::SetCurrent(TFontCache* cache)
{
    gCurrentCache = cache;
}

// TFontCache: every vector font that was asked for, by name, for the life of
// the platform, which holds one and installs it as the current cache.
#pragma once

#include "core/base/TString.h"
#include "core/text/TVecFont.h"

#include <map>
#include <memory>

class TFontCache {
public:
    TFontCache() = default;
    ~TFontCache() { Clear(); }
    TFontCache(const TFontCache&) = delete;
    TFontCache& operator=(const TFontCache&) = delete;

    // The font of that name, made on first request: "__DEFAULT" is the
    // built-in font; any other name is read through the file layer, else
    // "fonts/default.mvec", else the built-in font, and kept under the name
    // asked for. Null (logged, and kept) when the font cannot be made.
    TVecFont* GetFont(const TString& name);
    // Deletes every font; pointers handed out before are dead.
    void Clear();
    size_t GetCount() const { return mFonts.size(); }

    // The cache the text code uses; null when none is installed.
    static TFontCache* GetCurrent();
    // The platform installs its cache (null removes it); the caller keeps
    // ownership.
    static void SetCurrent(TFontCache* cache);

private:
    std::unique_ptr<TVecFont> MakeFont(const TString& name);

    std::map<TString, std::unique_ptr<TVecFont>> mFonts;
};

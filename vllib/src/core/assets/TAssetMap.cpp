// The asset map.
#include "core/assets/TAssetMap.h"

#include "core/assets/AssetKinds.h"
#include "core/base/DebugLog.h"
#include "core/files/TFile.h"
#include "platform/renderer/TTexture.h"

#include <cstdlib>

namespace {

// Tried in this order after the bare name.
const char* const kStandardExtensions[] = {".xml", ".anm", ".jpg", ".jp2", ".png", ".spx", ".ogg", ".mesh", ".lua"};

TString Normalised(TString name)
{
    // Both slash spellings must lead to one map key: "ui\a" and "ui/a" are the same entry. Letter
    // case is left as given.
    name.Replace("\\", "/", TString::kEveryOccurrence);
    return name;
}

// The stem itself when it exists, else the stem with the first standard
// extension that exists; empty when none does.
TString FindAssetFile(const TString& stem)
{
    if (FileExists(stem.CStr()))
        return stem;
    // The order decides between files of one stem: with both a.jpg and a.png present, "a" finds
    // a.jpg. The extension is appended to the whole stem, so a missing "a.png" is next tried as
    // "a.png.xml".
    for (const char* extension : kStandardExtensions)
        if (FileExists((stem + extension).CStr()))
            return stem + extension;
    return TString();
}

}  // namespace

TString ParseAssetOptions(const TString& name, const TString& options)
{
    // The 6 skips "group=" itself: in "?group=3" the text is found at 1, so the number is read
    // from 7 and gives "name;0;3".
    int at = options.Find("group=");
    int group = at >= 0 ? std::atoi(options.CStr() + at + 6) : 0;
    return TString::Format("%s;%d;%d", name.CStr(), 0, group);
}

void TAssetMap::AddAsset(TString name, const TAssetRef& asset, bool quiet)
{
    TString requested = Normalised(name);
    // A given asset is held as it is: no file is looked for and the asset manager is not told of
    // it.
    if (asset) {
        mAssets[requested] = asset;
        return;
    }
    // "ui/a?group=2" splits into the stem "ui/a" and the options "?group=2". The options keep
    // their "?", so appending them to the found file name gives a complete request again.
    int question = requested.FindChar('?');
    TString stem = question >= 0 ? requested.Mid(0, question) : requested;
    TString options = question >= 0 ? requested.Mid(question) : TString();
    TString found = FindAssetFile(stem);
    if (found.IsEmpty()) {
        if (!quiet)
            DebugLog("TAssetMap::AddAsset: Failed to find asset %s with any standard extension "
                     "(jpg/jp2/png/anm/xml/ogg/mesh)",
                     requested.CStr());
        return;
    }
    int dot = found.FindChar('.', TString::kBackwards);
    TString extension = dot >= 0 ? found.Mid(dot + 1) : TString();
    TString file = found + options;
    TAssetRef loaded;
    if (const TAssetKind* kind = FindAssetKind(extension)) {
        TString key = kind->makeKey(requested, options);
        // Without a manager the asset is still loaded and held, but it cannot be shared by key
        // with other maps.
        TAssetManager* manager = TAsset::GetAssetManager();
        TAssetRef registered = manager ? manager->Find(key) : nullptr;
        // The key alone does not prove the kind. An asset of another class under it is passed
        // over, and the newly loaded one then takes over the key.
        if (registered && registered->IsKindOf(kind->classId))
            loaded = registered;
        else
            loaded = kind->load(file);
        if (loaded && manager)
            manager->Add(key, loaded);
    }
    // Reached both when no kind takes the extension and when the loader fails. Whatever the map
    // already held under this name stays.
    if (!loaded) {
        if (!quiet)
            DebugLog("TAssetMap::AddAsset: Error loading %s", file.CStr());
        return;
    }
    mAssets[requested] = loaded;
}

void TAssetMap::AddAssets(const char* const* names)
{
    // A null list counts as an empty one, and a name that fails is logged without stopping the
    // rest.
    for (; names && *names; ++names)
        AddAsset(*names);
}

bool TAssetMap::Contains(const TString& name) const
{
    return mAssets.count(Normalised(name)) != 0;
}

std::vector<TString> TAssetMap::GetNames() const
{
    std::vector<TString> names;
    names.reserve(mAssets.size());
    for (const auto& held : mAssets)
        names.push_back(held.first);
    return names;
}

std::shared_ptr<TTexture> TAssetMap::GetTexture(const TString& name)
{
    TString requested = Normalised(name);
    auto held = mAssets.find(requested);
    // A failed load leaves no entry behind, so the next request for the same name searches and
    // loads again.
    if (held == mAssets.end() && mAutoLoad) {
        AddAsset(requested);
        held = mAssets.find(requested);
    }
    // An asset of another kind gives an empty result without a log line. The returned reference
    // shares ownership, so the texture outlives a Clear of the map.
    if (held != mAssets.end())
        return AssetCast<TTexture>(held->second.get());
    DebugLog("Texture asset not found: %s (auto load set to %s)", requested.CStr(), mAutoLoad ? "true" : "false");
    return nullptr;
}

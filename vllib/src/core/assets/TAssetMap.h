// TAssetMap: keeps a chosen set of assets loaded, under the names its owner
// asked for them by. From a bare name it finds the file, picks the asset's
// kind from the extension, reuses an asset still registered in the asset
// manager and otherwise loads it.
#pragma once

#include "core/assets/TAsset.h"
#include "core/base/TString.h"

#include <map>
#include <memory>
#include <vector>

class TTexture;

class TAssetMap {
public:
    TAssetMap() = default;
    // Drops every held reference: assets nobody else holds die.
    virtual ~TAssetMap() = default;
    TAssetMap(const TAssetMap&) = delete;
    TAssetMap& operator=(const TAssetMap&) = delete;

    // Holds the given asset under the name; without one, finds and loads
    // the named asset (a name may carry options after "?"). quiet silences
    // the failure messages.
    void AddAsset(TString name, const TAssetRef& asset = nullptr, bool quiet = false);
    // Each name of a list ended by a null entry.
    void AddAssets(const char* const* names);
    bool Contains(const TString& name) const;
    // The names held, in name order.
    std::vector<TString> GetNames() const;
    // Drops every held reference, as the destructor does.
    void Clear() { mAssets.clear(); }
    // The texture held under the name (loaded first when mAutoLoad is set);
    // empty when the map holds none or an asset of another kind.
    std::shared_ptr<TTexture> GetTexture(const TString& name);

    // Set by the owner: GetTexture loads what the map does not hold yet.
    bool mAutoLoad = false;

private:
    std::map<TString, TAssetRef> mAssets;
};

// A sound's registry key: "<name>;0;<group>", the group being the number
// after the first "group=" of the option text (0 when none).
TString ParseAssetOptions(const TString& name, const TString& options);

// Named resources that many owners share (textures, sounds, compiled scripts,
// models), and the registry that finds a still-loaded asset by name.
#pragma once

#include "core/base/ClassId.h"
#include "core/base/TString.h"

#include <map>
#include <memory>

class TAssetManager;

// Assets are made on the heap and handed out only through shared references.
class TAsset : public std::enable_shared_from_this<TAsset> {
    VL_ROOT_CLASS_IDENTITY(TAsset)

public:
    virtual ~TAsset() = default;
    // Frees what the asset keeps on the display device before a display reset.
    virtual void ReleaseDeviceData() {}
    // Rebuilds that data once the display is back.
    virtual void RestoreDeviceData() {}

    // The platform's asset manager; null outside the platform's lifetime.
    static TAssetManager* GetAssetManager();
    // Installs it (the platform data does, at start and at shutdown).
    static void SetAssetManager(TAssetManager* manager);
};

using TAssetRef = std::shared_ptr<TAsset>;

// Weak references by name: the registry never keeps an asset alive.
class TAssetManager {
public:
    virtual ~TAssetManager() = default;

    // Registers the asset under the name, replacing an entry of that name.
    void Add(TString name, const TAssetRef& asset);
    // The live asset registered under the name, else empty.
    TAssetRef Find(const TString& name) const;
    void Remove(const TString& name);
    // Asks every live asset to free its device data; erases dead entries.
    void ReleaseAll();
    // Asks every live asset to rebuild its device data; dead entries stay.
    void RestoreAll();

    size_t EntryCount() const { return mAssets.size(); }

private:
    std::map<TString, std::weak_ptr<TAsset>> mAssets;
};

// A shared reference of kind T to the asset, sharing ownership with every
// other reference; empty for null or an asset of another kind.
template <class T>
std::shared_ptr<T> AssetCast(TAsset* asset)
{
    if (!asset || !asset->IsKindOf(T::ClassId()))
        return nullptr;
    return std::static_pointer_cast<T>(asset->weak_from_this().lock());
}

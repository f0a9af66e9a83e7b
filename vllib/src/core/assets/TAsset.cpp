// The asset registry.
#include "core/assets/TAsset.h"

namespace {
// Not owned: installing another manager overwrites the pointer and deletes nothing.
TAssetManager* gAssetManager = nullptr;
}

TAssetManager* TAsset::GetAssetManager()
{
    return gAssetManager;
}

void TAsset::SetAssetManager(TAssetManager* manager)
{
    gAssetManager = manager;
}

void TAssetManager::Add(TString name, const TAssetRef& asset)
{
    mAssets[name] = asset;
}

TAssetRef TAssetManager::Find(const TString& name) const
{
    auto found = mAssets.find(name);
    // An expired entry and an unknown name look the same to the caller: both give an empty
    // reference.
    return found != mAssets.end() ? found->second.lock() : nullptr;
}

void TAssetManager::Remove(const TString& name)
{
    mAssets.erase(name);
}

void TAssetManager::ReleaseAll()
{
    for (auto entry = mAssets.begin(); entry != mAssets.end();) {
        // Stepping on before a possible erase keeps the loop's iterator valid, since a map erase
        // invalidates only the erased element.
        auto current = entry++;
        if (TAssetRef asset = current->second.lock())
            asset->ReleaseDeviceData();
        else
            mAssets.erase(current);
    }
}

void TAssetManager::RestoreAll()
{
    // The locked reference keeps the asset alive during its call. The call must not remove the
    // entry being visited, as the loop still stands on it.
    for (auto& [name, weak] : mAssets)
        if (TAssetRef asset = weak.lock())
            asset->RestoreDeviceData();
}

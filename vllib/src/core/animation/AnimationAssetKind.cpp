// The asset maps' animation kind.
#include "core/animation/AnimationAssetKind.h"

#include "core/animation/TAnimatedTexture.h"
#include "core/assets/AssetKinds.h"

// Adds the asset kind that turns .xml and .anm names into animated textures, pairing a function
// that builds the registry key with one that fetches or loads the texture.
void RegisterAnimationAssetKind()
{
    RegisterAssetKind({TAnimatedTexture::ClassId(),
                       {"xml", "anm"},
                       [](const TString& name, const TString& options) {
                           return TAnimatedTexture::MakeKey(name + options, "", "");
                       },
                       [](const TString& file) -> TAssetRef { return TAnimatedTexture::Get(file, "", ""); }});
}

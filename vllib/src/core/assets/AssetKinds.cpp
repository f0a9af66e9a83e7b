// The asset kinds of the asset maps.
#include "core/assets/AssetKinds.h"

#include "core/models/TModel.h"
#include "core/scripthost/TScriptCode.h"
#include "platform/renderer/TTexture.h"

#include <algorithm>

namespace {

// The texture key of the requested name followed once more by its options.
TAssetKind TextureKind()
{
    // The requested name already ends in its options, so for "a?x" the key is built from "a?x?x".
    return {TTexture::ClassId(),
            {"jpg", "png", "jp2"},
            [](const TString& name, const TString& options) { return MakeTextureKey(name + options, false, false, false); },
            [](const TString& file) -> TAssetRef { return TTexture::Get(file, 0); }};
}

TAssetKind ScriptKind()
{
    // The option text is ignored for the key because the requested name already carries it: "a?x"
    // and "a?y" stay two keys.
    return {TScriptCode::ClassId(),
            {"lua"},
            [](const TString& name, const TString&) { return name; },
            [](const TString& file) -> TAssetRef { return TScriptCode::Get(file); }};
}

TAssetKind ModelKind()
{
    return {TModel::ClassId(),
            {"mesh"},
            [](const TString& name, const TString&) { return name; },
            [](const TString& file) -> TAssetRef { return TModel::Get(file); }};
}

std::vector<TAssetKind>& Kinds()
{
    // Built on the first call, so a registration made during static initialisation still finds the
    // built-in kinds in place ahead of it.
    static std::vector<TAssetKind> kinds = {TextureKind(), ScriptKind(), ModelKind()};
    return kinds;
}

}  // namespace

const TAssetKind* FindAssetKind(const TString& extension)
{
    // The latest registration of an extension takes it over.
    const std::vector<TAssetKind>& kinds = Kinds();
    // Walking from the back lets a later kind win. The result points into the list, so it holds
    // only until the next registration or removal, which may move the elements.
    for (auto kind = kinds.rbegin(); kind != kinds.rend(); ++kind)
        for (const TString& candidate : kind->extensions)
            if (candidate == extension)
                return &*kind;
    return nullptr;
}

void RegisterAssetKind(TAssetKind kind)
{
    // Removing first keeps one entry per class identity and puts a re-registered kind at the end,
    // where it takes precedence again. The identity must be read before the kind is moved from.
    UnregisterAssetKind(kind.classId);
    Kinds().push_back(std::move(kind));
}

void UnregisterAssetKind(TClassId classId)
{
    // An identity that is not listed changes nothing. An extension the removed kind had taken over
    // falls back to an earlier kind that also lists it.
    std::erase_if(Kinds(), [&](const TAssetKind& kind) { return kind.classId == classId; });
}

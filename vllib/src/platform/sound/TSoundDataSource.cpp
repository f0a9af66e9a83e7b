// The builder registry.
#include "platform/sound/TSoundDataSource.h"

#include "core/files/TFile.h"

#include <map>

namespace {

// Keeps a table from file extension to builder and picks a sound's source by the extension in its
// name or, failing that, by looking for a file under each registered extension.
std::map<TString, TSoundDataSourceBuilder*>& Builders()
{
    static std::map<TString, TSoundDataSourceBuilder*> builders;
    return builders;
}

}  // namespace

void RegisterSoundDataSourceBuilder(const TString& extension, TSoundDataSourceBuilder* builder)
{
    if (builder)
        Builders()[extension] = builder;
    else
        Builders().erase(extension);
}

std::shared_ptr<TSoundDataSource> CreateSoundDataSource(const TString& name, bool forceStream)
{
    const int dot = name.FindChar('.', TString::kBackwards);
    if (dot >= 0) {
        auto builder = Builders().find(name.Mid(dot + 1));
        if (builder != Builders().end())
            return builder->second->Build(name, forceStream);
    }
    // A dotted name without a matching builder lands here too: with only "ogg" registered,
    // "step.2" is tried as "step.2.ogg". The builder still receives the name without the added
    // extension.
    for (const auto& [extension, builder] : Builders())
        if (FileExists((name + "." + extension).CStr()))
            return builder->Build(name, forceStream);
    return nullptr;
}

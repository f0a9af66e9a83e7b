// The asset maps' sound kind: preloaded, in the group that the name's options choose.
#include "platform/sound/SoundAssetKind.h"

#include "core/assets/AssetKinds.h"
#include "core/assets/TAssetMap.h"
#include "platform/sound/TSound.h"

void RegisterSoundAssetKind()
{
    RegisterAssetKind({TSound::ClassId(),
                       {"ogg", "spx"},
                       &ParseAssetOptions,
                       [](const TString& file) -> TAssetRef { return TSound::Get(file, true, -1); }});
}

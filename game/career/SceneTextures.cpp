// The held background and scene pictures.
#include "career/SceneTextures.h"

#include "core/assets/TAssetMap.h"

namespace {

// The backgrounds of the game's dialogs and screens, in the order they load.
const char* const kBackgrounds[] = {
    "backgrounds/dialog",     "awards/qualityframe",   "awards/quantityframe",  "gui/customlogo/fundo",
    "gui/customoptions/bg",   "gui/mainmenu/mainmenu", "gui/memberguild/bg",    "gui/profilemanager/bg",
    "gui/ranking/bg",         "gui/supplier/bg",       "gui/tutorial/bg_h",     "gui/tutorial/bg_v",
    "gui/tutorial/bg_tooltip", "gui/winery/bg",        "gui/worldmap/bg",       "popups/newlocations",
    nullptr,
};

// A country's landscape, the hit masks of its buildings and its guild's
// members; "%s" is the country's key.
const char* const kScenePictures[] = {
    "scenes/%s/bg",           "scenes/%s/cellar_hit",   "scenes/%s/guild_hit", "scenes/%s/port_hit",
    "scenes/%s/supplier_hit", "scenes/%s/winery_hit",   "guildmembers/%s",
};

// Both sets live as long as the program.
TAssetMap& Backgrounds()
{
    static TAssetMap backgrounds;
    return backgrounds;
}

TAssetMap& ScenePictures()
{
    static TAssetMap scene;
    return scene;
}

}  // namespace

void PreloadBackgrounds()
{
    Backgrounds().AddAssets(kBackgrounds);
}

void ReleaseBackgrounds()
{
    Backgrounds().Clear();
}

void LoadSceneTextures(const TString& country)
{
    for (const char* pattern : kScenePictures) {
        TString name(pattern);
        name.Replace("%s", country, TString::kEveryOccurrence);
        ScenePictures().AddAsset(name);
    }
}

void ReleaseSceneTextures()
{
    ScenePictures().Clear();
}

std::vector<TString> HeldBackgrounds()
{
    return Backgrounds().GetNames();
}

std::vector<TString> HeldSceneTextures()
{
    return ScenePictures().GetNames();
}

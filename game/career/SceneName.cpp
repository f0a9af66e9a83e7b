/*
 * Checks a scene name character by character and returns it unchanged or replaced by
 * kDefaultScene; capitals are not converted, so "Italy" is replaced as well.
 */
#include "career/SceneName.h"

#include "core/base/DebugLog.h"
#include "state/saves/SafeNames.h"

namespace {

bool IsSceneCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

TString SafeSceneName(const TString& scene)
{
    // An empty name starts as not plain, which skips the loop and leads to the default.
    bool plain = !scene.IsEmpty();
    for (int i = 0; plain && i < scene.Length(); ++i)
        plain = IsSceneCharacter(scene.GetAt(i));
    if (plain)
        return scene;
    DebugLog("Career: the scene \"%s\" is no country's name; the game goes on in %s", scene.CStr(), kDefaultScene);
    return kDefaultScene;
}

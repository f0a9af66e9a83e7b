/*
 * Screens names by their characters alone, then lets a scene through only if the world map also
 * lists it. A refused name becomes empty, and a refused scene becomes the default one.
 */
#include "state/saves/SafeNames.h"

#include "core/base/DebugLog.h"
#include "state/DataFile.h"

#include <cstring>

bool IsPlainAssetName(const TString& name)
{
    const char* text = name.CStr();
    if (*text == '/' || *text == '\\')
        return false;
    for (const char* p = text; *p; ++p) {
        const bool slash = *p == '/' || *p == '\\';
        // At the last character p[1] is the terminating zero, so looking ahead stays inside the
        // string.
        const bool nextSlash = p[1] == '/' || p[1] == '\\';
        if (static_cast<unsigned char>(*p) < ' ' || *p == ':' || (slash && nextSlash))
            return false;
    }
    // Two dots are refused anywhere, so "a..b" fails as well as "../a".
    return std::strstr(text, "..") == nullptr;
}

TString PlainAssetName(const TString& name, const char* what)
{
    if (IsPlainAssetName(name))
        return name;
    DebugLog("Saved game: the %s \"%s\" is no plain asset name; none is used", what, name.CStr());
    return TString();
}

TString KnownScene(const TString& scene)
{
    TString plain = PlainAssetName(scene, "scene");
    // An empty scene passes the name test, so it is caught here and ends at the default.
    if (!plain.IsEmpty()) {
        TKeptDataFile map("data/worldmap.xml", "data");
        const TXmlNode* places = map.GetTop() ? map.GetTop()->FindChild("places") : nullptr;
        const TXmlNode* place = places ? places->FindChild(plain) : nullptr;
        if (place && IsDataElement(*place))
            return plain;
    }
    DebugLog("Saved game: the scene \"%s\" is no place of the world map; the game goes on in %s", scene.CStr(),
             kDefaultScene);
    return kDefaultScene;
}

// Reading the stored volumes.
#include "shell/StoredVolumes.h"

#include "core/base/DebugLog.h"
#include "core/prefs/TPrefs.h"

#include <cmath>

namespace {

// The stored float when it is one of the allowed volumes.
bool ReadVolume(const TPrefs& prefs, const char* key, float& volume)
{
    const int size = prefs.GetData(key, nullptr, 0, TPrefs::kGlobalUser);
    if (size < 0)
        return false;
    // The first call passes no buffer and its result is taken as the size, a negative one meaning
    // that nothing is stored.
    if (size != int(sizeof(float)) || prefs.GetData(key, &volume, sizeof(float), TPrefs::kGlobalUser) != 0) {
        DebugLog("The stored %s is not a volume (%d bytes); the default is used", key, size);
        return false;
    }
    // A NaN fails both comparisons and would pass as in range, so isfinite has to be asked as
    // well.
    if (!std::isfinite(volume) || volume < 0.0f || volume > 1.0f) {
        DebugLog("The stored %s is not a volume from 0 to 1; the default is used", key);
        return false;
    }
    return true;
}

}  // namespace

float ReadStoredVolume(TPrefs& prefs, const TStoredVolume& stored)
{
    float volume = 0.0f;
    if (ReadVolume(prefs, stored.key, volume))
        return volume;
    // From here volume is not used: a rejected value may already have been read into it.
    prefs.SetData(stored.key, &stored.fallback, sizeof(float), TPrefs::kGlobalUser, true);
    return stored.fallback;
}

// The engine's own program: starts the core, logs where it is, and exits.
// The game's program takes its place once the game's shell exists.
#include "core/DebugLog.h"
#include "core/SystemHelpers.h"
#include "platform/Settings.h"
#include "vl_build_config.h"

#include <cstdio>

int main()
{
    // What the game stores before the engine starts; the cipher key comes from
    // the build's configuration.
    SetSetting("publisher", VL_PUBLISHER);
    SetSetting("gamename", VL_GAME_NAME);
    SetSetting("encryptionkey", VL_ENCRYPTION_KEY);
    SetSetting("brokenindexedverts", "1");
    char folder[1024];
    if (GetDataFolder(false, VL_GAME_NAME, folder, sizeof folder) != 0) {
        std::fprintf(stderr, "vlengine: no user data folder\n");
        return 1;
    }
    ConfigureDebugLog(folder);
    DebugLog("%s, version %s.", VL_GAME_NAME, VL_VERSION);
    std::printf("%s engine %s: log at %s\n", VL_GAME_NAME, VL_VERSION, GetLogFileName().CStr());
    return 0;
}

// GameMain: the game's main function, which the engine's run function calls
// once everything of the engine exists. It prepares the shell (renderer
// options, session statistics, window title, settings and the saved-game
// version, display mode, cursor), registers the game's window types, runs
// "scripts/mainloop.lua", pumps platform events until quit and then deletes
// the game's data objects.
#pragma once

#include "platform/window/TPlatformEvent.h"

#include <functional>

class TPlatform;

int GameMain(TPlatform* platform, TPlatform* unused);

// The steps before the event loop, in their order (the texture-memory
// setting is doubled after the main script ran, as the last of them).
void StartGameShell(TPlatform* platform);
// The game's data objects, deleted at quit: the player state, the settings
// and the profile store.
void EndGameShell();

// The window types that scripts create the game's windows with, in their
// fixed order, on the window manager's registry.
void RegisterGameWindowTypes();

// One event of the loop: the close request, the full-screen toggle and
// activation are handled, then the event goes to the window manager
// (`forward`). False for the quit event, which nothing sees.
using TEventSink = std::function<void(const TPlatformEvent&)>;
bool HandleGameEvent(TPlatform* platform, const TPlatformEvent& event, const TEventSink& forward);
// Asks the platform for events and handles them until quit.
void RunGameLoop(TPlatform* platform);

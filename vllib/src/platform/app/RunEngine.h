// RunEngine: the engine's one entry point. It reads the command line, builds
// the platform, the sound manager and the renderer, loads the game-state
// handler modules, runs the game's main function and tears everything down.
#pragma once

#include "core/base/TString.h"

#include <cstdint>

class TPlatform;
class TPlatformData;

// The game's main function; both arguments are the platform. Its result is
// not used.
using TGameMainFunction = int (*)(TPlatform* platform, TPlatform* samePlatform);

void RunEngine(const char* commandLine, TGameMainFunction gameMain, bool allowSecondInstance);

// Seeds the C library's generator from the time, then makes the platform data.
TPlatformData* CreatePlatformData(const TString& commandLine, bool allowSecondInstance);
// The C library generator's seed for a millisecond time:
// (time * 8627 modulo 2^32) modulo 104729.
unsigned StandardSeed(uint32_t milliseconds);

// The optional test harness "vlHarness.so" in the program's folder: its
// "TestHook" gets the address of the command-line pointer (and may replace
// the command line) and returns a handle; "TestQuit" gets that handle when
// the game has ended. Without the module, or without "TestHook", nothing happens.
// A harness that exports "TestFrame" (handle, ARGB pixels, width, height,
// pitch in pixels) sees every frame that the display presents, on the main
// thread, until the game has ended: end-to-end tests take the picture there.
//
// A harness may also ask the program what it shows: its "TestQueries"
// (handle, table) gets the table of platform/app/TestQueries.h once, its
// "TestIdle" (handle) is called on the main thread at every idle turn of
// the event loop (from StartTestHarnessIdle on), where it may use the
// table, and its "TestLog" (handle, line) sees every line of the debug log,
// from any thread.
void LoadTestHarness(const char** commandLine);
// Adds the harness's idle turn to the platform's idle tasks.
void StartTestHarnessIdle(TPlatform* platform);
void CloseTestHarness();
// A harness that exports "TestHoldsMotion" (handle) returning non-zero holds
// the screen's ambient motion (drifting dust and the like): such effects
// then neither move nor ask for frames, so that a screen that waits for the
// player settles and its pictures can be compared.
bool IsAmbientMotionHeld();

void CallGameMain(TPlatform* platform, TGameMainFunction gameMain);
void DeletePlatform(TPlatform* platform);

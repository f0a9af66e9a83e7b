// The keyboard as the engine's key tables see it: SDL key and text events
// become the Windows virtual-key codes, the extended-key bit and the
// character events that the engine was built around.
#pragma once

#include "core/base/CodePage.h"
#include "platform/window/TPlatformEvent.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

// Windows virtual-key codes that the translation refers to by name.
enum TVirtualKeyCode : int {
    kVkBack = 8,
    kVkTab = 9,
    kVkReturn = 13,
    kVkMenu = 18,  // Alt
    kVkEscape = 27,
    kVkInsert = 45,
    kVkF1 = 112,
};

// The engine's key code of a virtual key: arrows, Insert, Page Up/Down and
// Delete get codes of their own, the numeric pad and punctuation keys give
// their characters; everything else keeps its virtual-key code.
int TranslateKeyDown(int virtualKey);
int TranslateKeyUp(int virtualKey);

struct TVirtualKey {
    int code = 0;  // 0: a key the window system has no code for
    bool extended = false;
};

// The virtual key of an SDL key: letters by the layout's letter, the other
// keys by their position; the numeric pad follows Num Lock.
TVirtualKey VirtualKeyFromSdl(const SDL_Keysym& key);

// Shift and Ctrl of an SDL modifier state, as mouse events carry them.
int MouseModifiers(uint16_t sdlModifiers);

// What the event pump must do for a key that yields no plain event.
enum class TKeyAction { kNone, kToggleFullScreen, kToggleDebugInfo };

// Appends the events one SDL key event stands for: the key event (or
// kEventNone), then, for a key press that the window system turns into a
// character (Backspace, Tab, Enter, Escape, Ctrl+letter), that character,
// wide in wide mode. Alt+Return and Alt+F1 append kEventNone and return
// their action.
TKeyAction TranslateSdlKey(const SDL_KeyboardEvent& event, bool wide, std::vector<TPlatformEvent>* out);

// Whether text that comes with a key pressed under these modifiers is a
// shortcut's, for which the window system types no character: left Alt
// without Ctrl makes the key a menu key, Ctrl without Alt a control
// character (which the key's own translation brings). Ctrl with Alt, and the
// right Alt, are taken as AltGr: their text is the layout's.
bool IsShortcutText(uint16_t sdlModifiers);

// Appends one character event per code point of the text: kEventCharWide
// with the code point in wide mode, else kEventChar with the character of
// the program's code page (Windows-1252; "?" for what it lacks).
void TranslateSdlText(const char* utf8, bool wide, std::vector<TPlatformEvent>* out);

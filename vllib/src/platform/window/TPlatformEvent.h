// TPlatformEvent: one event of the platform's event pump, as the game's main
// loop and the window manager receive it.
#pragma once

#include <cstdint>

enum TPlatformEventType : int32_t {
    kEventIdle = 1,
    kEventNone = 2,
    kEventClose = 3,
    kEventQuit = 4,
    kEventMouseDown = 5,    // left button down
    kEventMouseButton = 6,  // other buttons and the wheel; code below
    kEventMouseUp = 7,      // left button up
    kEventMouseMove = 8,
    kEventMouseLeave = 9,
    kEventMouseHover = 10,
    kEventKeyDown = 11,
    kEventKeyUp = 12,
    kEventChar = 13,      // a character of the program's code page
    kEventCharWide = 14,  // a Unicode code point
    kEventRepaint = 15,
    kEventDisplayChanged = 17,
    kEventActivate = 18,          // code 1 active, 0 inactive
    kEventToggleFullScreen = 19,  // code 1 now full screen, 0 now windowed
};

// Codes of kEventMouseButton.
enum TMouseButtonCode : int32_t {
    kRightButtonUp = 0,
    kRightButtonDown = 1,
    kMiddleButtonUp = 2,
    kMiddleButtonDown = 3,
    kExtraButton1Down = 4,
    kExtraButton2Down = 5,
    kWheelAway = 6,
    kWheelToward = 7,
};

// Modifier bits.
enum TEventModifier : int32_t {
    kModShift = 1,
    kModCtrl = 2,
    kModAlt = 4,
    kModExtended = 8,
};

// The key codes of kEventKeyDown and kEventKeyUp that are no virtual-key
// codes: the arrows, Insert, Page Up and Down and Delete have their own.
enum TEngineKeyCode : int32_t {
    kKeyUp = 128,
    kKeyDown = 129,
    kKeyLeft = 130,
    kKeyRight = 131,
    kKeyInsert = 132,
    kKeyPageUp = 133,
    kKeyPageDown = 134,
    kKeyDelete = 255,
};

struct TPlatformEvent {
    int32_t type = kEventNone;
    int32_t code = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t modifiers = 0;
};

// Fills all five fields; x and y are taken as signed 16-bit values, as the
// window system's coordinates are.
inline void MakePlatformEvent(TPlatformEvent* event, int type, int x, int y, int code, int modifiers)
{
    event->type = type;
    event->x = int16_t(x);
    event->y = int16_t(y);
    event->code = code;
    event->modifiers = modifiers;
}

// What a modal window asks of the buttons under it: Return and Escape press
// its default and cancel buttons, hot keys click a button by name. The
// button class answers these; a window that is no button answers false.
#pragma once

class TWindow;

// Whether the window is a button.
bool IsButtonWindow(TWindow* window);
// Whether it is a button with the default option (Return) or the cancel
// option (Escape).
bool IsDefaultButton(TWindow* window);
bool IsCancelButton(TWindow* window);
// Presses the button without sound or state change; true when the press
// took the button out of the window tree.
bool PressButton(TWindow* window);
// A click: click state, click sound, then the press.
void ClickButton(TWindow* window);

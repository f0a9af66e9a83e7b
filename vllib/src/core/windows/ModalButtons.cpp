// The engine has no button class yet: no window is a button, so Return and
// Escape always send kDefaultAction and every hot key reports its button
// missing.
#include "core/windows/ModalButtons.h"

bool IsButtonWindow(TWindow*)
{
    return false;
}

bool IsDefaultButton(TWindow*)
{
    return false;
}

bool IsCancelButton(TWindow*)
{
    return false;
}

bool PressButton(TWindow*)
{
    return false;
}

void ClickButton(TWindow*)
{
}

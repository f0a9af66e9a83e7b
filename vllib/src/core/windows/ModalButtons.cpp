// The buttons that a modal layer presses for Return, Escape and hot keys.
#include "core/windows/ModalButtons.h"

#include "core/windows/TButton.h"

bool IsButtonWindow(TWindow* window)
{
    return WindowCast<TButton>(window) != nullptr;
}

bool IsDefaultButton(TWindow* window)
{
    auto* button = WindowCast<TButton>(window);
    return button && button->IsDefault();
}

bool IsCancelButton(TWindow* window)
{
    auto* button = WindowCast<TButton>(window);
    return button && button->IsCancel();
}

bool PressButton(TWindow* window)
{
    auto* button = WindowCast<TButton>(window);
    // False also comes back after a press that left the button in the tree, so it does not mean
    // that nothing was pressed.
    return button && button->Press();
}

void ClickButton(TWindow* window)
{
    // The result can be dropped: DoClick has already put the button back to up whenever it returns
    // false.
    if (auto* button = WindowCast<TButton>(window))
        button->DoClick();
}

// Adding a window that code built to its parent: with attachment, and
// deleted at once when the parent refuses it.
#pragma once

#include "core/windows/TWindow.h"

// The child, now the parent's front-most child; null when refused (the
// child is deleted then) or when either is missing (a child is deleted).
template <class T>
T* AdoptChild(TWindow* parent, T* child)
{
    if (parent && child && parent->AddChild(child, true))
        return child;
    delete child;
    return nullptr;
}

/*
 * Allocates a message and hands it to the sender, or allocates nothing without one.
 */
#include "state/GameMessages.h"

#include "core/windows/TWindow.h"

void SendGameMessage(TWindow* from, int type, const TString& name)
{
    if (from)
        from->SendMessage(new TMessage(type, name));
}

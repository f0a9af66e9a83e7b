// The cursor image's refresh listener.
#include "platform/window/MouseTextureListener.h"

#include "platform/renderer/TDXContext.h"

// Passes each refresh to the context's RestoreMouseImage until detached; if destroyed first, it
// makes the context forget it.
MouseTextureListener::~MouseTextureListener()
{
    if (mContext)
        mContext->ForgetCursorListener();
}

bool MouseTextureListener::Run()
{
    if (!mContext)
        return false;
    mContext->RestoreMouseImage();
    return true;
}

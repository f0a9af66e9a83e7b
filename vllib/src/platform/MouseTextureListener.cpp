// The cursor image's refresh listener.
#include "platform/MouseTextureListener.h"

#include "platform/TDXContext.h"

// Restores the context's mouse image on each run, and has the context forget the listener at
// destruction.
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

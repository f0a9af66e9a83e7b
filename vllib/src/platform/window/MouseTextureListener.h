// The refresh listener that rebuilds the software cursor's image after the
// display was restored. The platform's refresh listeners own it; the device
// context it serves detaches it when it goes, and its next run then ends it.
#pragma once

#include "core/base/TTask.h"

class TDXContext;

class MouseTextureListener : public TTask {
public:
    explicit MouseTextureListener(TDXContext* context) : mContext(context) {}
    ~MouseTextureListener() override;

    bool Run() override;
    void Detach() { mContext = nullptr; }

private:
    TDXContext* mContext;
};

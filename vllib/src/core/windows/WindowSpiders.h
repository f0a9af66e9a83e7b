// The spiders of the window tree's own walks.
#pragma once

#include "core/windows/TWindowSpider.h"

#include <cstdint>

class TWindowManager;

// Keeps the largest right and bottom edge of the children, starting from a
// size (FitToChildren).
class GetLargest : public TWindowSpider {
public:
    GetLargest(int right, int bottom) : mRight(right), mBottom(bottom) {}
    bool Process(TWindow* window) override;

    int mRight;
    int mBottom;
};

// Takes each child out of its parent and hands it to DeleteLater.
class ChildrenDelete : public TWindowSpider {
public:
    ChildrenDelete(TWindow* parent, TWindowManager* manager) : mParent(parent), mManager(manager) {}
    bool Process(TWindow* window) override;

private:
    TWindow* mParent;
    TWindowManager* mManager;
};

// ANDs the state flags of each window (and, when recursive, of its
// descendants) with a mask.
class TWindowClearFlags : public TWindowSpider {
public:
    TWindowClearFlags(uint32_t mask, bool recurse) : mMask(mask), mRecurse(recurse) {}
    bool Process(TWindow* window) override;

private:
    uint32_t mMask;
    bool mRecurse;
};

// Tells every descendant of a popped modal, deepest first.
class TModalPoppedSpider : public TWindowSpider {
public:
    bool Process(TWindow* window) override;
};

// TWindowSpider: a visitor over a window's direct children
// (TWindow::VisitChildren); the tree walks of the window system are spiders.
#pragma once

class TWindow;

class TWindowSpider {
public:
    TWindowSpider() = default;
    virtual ~TWindowSpider() = default;
    TWindowSpider(const TWindowSpider&) = delete;
    TWindowSpider& operator=(const TWindowSpider&) = delete;

    // False stops the walk of the current child list.
    virtual bool Process(TWindow* window) = 0;
};

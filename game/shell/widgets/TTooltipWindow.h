// TTooltipWindow: an invisible hover region. While the pointer is over it,
// it shows a content window next to the pointer and moves it with the
// pointer; when the pointer leaves, the content is hidden again. The content
// is a child of the region's nearest modal window, in front of the modal's
// other children, so that the region's ancestors do not clip it.
//
// The modal's child list owns an installed content; the region deletes it
// only when it is replaced, on the game message 1023 and when a
// TTooltipKiller visits the region. A content given before the region knows
// its modal (a region built inside a page that joins its layer later) is
// the region's own until the region learns its modal, when it is attached
// or when the pointer first comes; then it is installed. The region deletes
// a content it still owns when it goes.
#pragma once

#include "core/windows/TWindow.h"

class TTooltipWindow : public TWindow {
    VL_WINDOW_IDENTITY(TTooltipWindow, TWindow)

public:
    TTooltipWindow() = default;
    ~TTooltipWindow() override;

    // Learns the nearest modal, where contents go.
    bool OnAttach() override;
    // 1023 drops the content; never consumed.
    bool OnMessage(TMessage* message) override;
    // The first move over the region shows the content, every move places it.
    bool OnMouseMove(const TPoint& point) override;
    bool OnMouseLeave() override;
    // Called when the content is about to be shown.
    virtual void OnShow() {}

    // The content's top-left corner from the pointer (x right, y down).
    void SetOffset(int x, int y);
    // Deletes the old content (when it is installed) and installs the new
    // one hidden, in front of the modal's children.
    void SetContent(TWindow* content);
    TWindow* GetContent() const { return mContent; }
    TModalWindow* GetTooltipModal() const { return mModal; }
    bool IsTooltipShown() const { return mShown != 0; }
    // Takes the content out of the modal and deletes it.
    void DropContent();

private:
    void PlaceContent(const TPoint& point);
    // The content into the modal, hidden, once the modal is known.
    void InstallContent();

    uint8_t mShown = 0;
    // The content is in the modal's child list.
    uint8_t mInstalled = 0;
    TWindow* mContent = nullptr;
    TModalWindow* mModal = nullptr;
    TPoint mOffset{0, 0};
    TPoint mLastPointer{0, 0};
};

// Where a box of the given size goes for a wanted top-left corner: inside
// the 1024 x 768 screen, and at 0 when it is larger than the screen.
TPoint ClampToScreen(int x, int y, int width, int height);

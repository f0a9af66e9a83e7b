// The goals tab's request list: a scrolling panel with the tutorial's
// current task, then one row per country whose first request is accepted,
// titled with the quest's reminder and listing its steps, each ticked when
// its condition holds. Everything is read again from the player state, the
// career and the quest script's tables at each refresh. Two buttons scroll
// the rows in steps of 50 pixels, the content easing to its place.
//
// TRequestDisplay is one request row.
#pragma once

#include "core/windows/TImage.h"
#include "core/windows/TWindow.h"
#include "state/CareerViews.h"

#include <vector>

class TText;

// What one row shows: the reminder and the steps with their ticks.
struct TRequestRecord {
    TString mReminder;
    std::vector<TString> mStepTexts;
    std::vector<bool> mStepsDone;
};

class TRequestDisplay : public TWindow {
    VL_WINDOW_IDENTITY(TRequestDisplay, TWindow)

public:
    static constexpr int kLineHeight = 20;

    // Fills the row; the height the list reserves for it.
    int Build(const TString& country, const TRequestRecord& record);
    TText* GetTitle() const { return mTitle; }

private:
    TText* mTitle = nullptr;
};

class TRequestListDisplay : public TImage, public TRequestListView {
    VL_WINDOW_IDENTITY(TRequestListDisplay, TImage)

public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 150;
    static constexpr int kScrollStep = 50;
    // Scroll steps reachable: the rows' height over this.
    static constexpr int kRowsPerStep = 60;
    static constexpr int kTickMs = 32;

    TRequestListDisplay();

    // The task row and the request rows again; the scroll position stays.
    void Refresh() override;
    // "scrollUp" and "scrollDown" while they can move; consumed then.
    bool OnMessage(TMessage* message) override;
    // Eases the content towards the scroll index; false once there.
    bool OnTimer() override;
    // Mouse events over the list that its children leave stop here.
    bool OnMouseDown(const TPoint&) override { return true; }
    bool OnMouseUp(const TPoint&) override { return true; }
    bool OnMouseMove(const TPoint&) override { return true; }
    bool OnMouseHover(const TPoint&) override { return true; }

    TWindow* GetViewport() const { return mViewport; }
    TWindow* GetContent() const { return mContent; }
    int GetScrollLimit() const { return mScrollLimit; }
    int GetScrollIndex() const { return mScrollIndex; }
    float GetScrollOffset() const { return mScrollOffset; }

private:
    void AddScrollButton(const char* name, const char* picture, int x, int y);
    // The task row; the top of the request rows.
    int AddTaskRow();
    // One row per accepted first request with a reminder.
    void AddRequestRows(int top);

    TWindow* mContent = nullptr;
    TWindow* mViewport = nullptr;
    int mScrollLimit = 0;
    int mScrollIndex = 0;
    float mScrollOffset = 0.0f;
};

// The row of a quest as the quest script describes it; an empty reminder
// when there is no script or no table.
TRequestRecord ReadRequestRecord(const TString& quest);

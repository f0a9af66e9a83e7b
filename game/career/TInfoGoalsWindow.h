// TInfoGoalsWindow: the page of the HUD's goals tab. It shows the date, and
// in career mode the legendary-wine pieces and the request list, in free
// mode advice on what to sell where. Its buttons open the skip-day
// transition, the legendary wine and a hint. The page builds its content
// from the layout scripts only while it is shown, and again whenever the
// career's refresh flag is set.
#pragma once

#include "shell/widgets/CTabWindow.h"
#include "state/CareerViews.h"

class TRequestListDisplay;

class TInfoGoalsWindow : public CTabWindow, public TGameTimeView {
    VL_WINDOW_IDENTITY(TInfoGoalsWindow, CTabWindow)

public:
    static constexpr int kPollMs = 32;

    TInfoGoalsWindow();
    ~TInfoGoalsWindow() override;

    // Shown: builds. Hidden: unlinks, deletes the content, stops polling.
    void OnTabShown(bool shown) override;
    // Rebuilds when the career's refresh flag is set, and clears it.
    bool OnTimer() override;
    // "skip_day", "hint" and "vino_ultimae" presses.
    bool OnMessage(TMessage* message) override;

    // The date: week and day, each plus 1.
    void UpdateGameTime() override;
    void UpdateVinoPieces();
    void BuildRequestList();
    // The hint dialog with the current quest step's hint or the advice.
    void ShowHint();
    // Free mode's advice text.
    void UpdateAdvice();
    void Build();

    TRequestListDisplay* GetRequestList() const { return mRequestList; }

private:
    void SetTextOf(const char* name, const TString& text);
    void Unlink();
    void ClearContent();

    TRequestListDisplay* mRequestList = nullptr;
};

// TRankEntryWnd: one row of the ranking: the place, the profile's name, its
// weekly income, the bonuses it earned and its total, over the name and
// score boxes. Made in code by the ranking window.
#pragma once

#include "core/windows/TWindow.h"
#include "shell/ranking/RankScore.h"

class TRankEntryWnd : public TWindow {
    VL_WINDOW_IDENTITY(TRankEntryWnd, TWindow)

public:
    TRankEntryWnd() = default;

    // Keeps the entry and builds the row's pictures and texts.
    void Setup(const RankEntry& entry);
    const RankEntry& GetEntry() const { return mEntry; }

private:
    void AddPicture(const char* name, int x);
    void AddText(const TString& text, int x, int width, int alignment);

    RankEntry mEntry;
};

// TInventoryDisplay: the HUD's inventory tab. A start page offers the wines
// and the supplies (supplies and grape seeds together); each list is shown
// a page at a time in one row of 11 cells: "prev_page" first when there are
// items before the page, then the items, "next_page" when there are items
// after it, and "back" always last. While the tab is shown it is the stock's
// display, and the shown page follows every change of the stock. Scripts
// ask which list shows through "GetInventoryDisplayStatus".
#pragma once

#include "shell/widgets/CTabWindow.h"
#include "state/InventoryViews.h"

class TInventoryDisplay : public CTabWindow, public TInventoryView {
    VL_WINDOW_IDENTITY(TInventoryDisplay, CTabWindow)

public:
    static constexpr const char* kTabScript = "scripts/gui/inventory_tab.lua";
    static constexpr const char* kNoneScript = "scripts/gui/inventory_none.lua";
    static constexpr const char* kPreviousScript = "scripts/gui/lastbutton.lua";
    static constexpr const char* kNextScript = "scripts/gui/morebutton.lua";
    static constexpr const char* kBackScript = "scripts/gui/backbutton.lua";

    enum Mode : int { kStartPage = 0, kWinesList = 1, kSuppliesList = 2 };
    // Cells in the row; the last holds "back".
    static constexpr int kCells = 11;

    // The row of cells in the tab's coordinates.
    static constexpr int kOriginX = 12;
    static constexpr int kOriginY = 64;
    static constexpr int kCellWidth = 90;
    static constexpr int kCellHeight = 136;

    // A page of a list: the items from first to end - 1.
    struct TPage {
        int first = 0;
        int end = 0;
        bool operator==(const TPage&) const = default;
    };
    // Where a page that starts at first ends with count items: 10 items on
    // the only page, 9 on a first or last one, 8 in the middle.
    static int PageEnd(int first, int count);
    // The page before the one that starts at first; it ends where that
    // one began.
    static TPage PreviousPage(int first, int count);
    // The page after the stock changed to count items: it stays where it
    // was until it would hold one item or none, then moves back a page.
    static TPage Repage(int first, int count);

    // Binds "GetInventoryDisplayStatus".
    TInventoryDisplay();
    // Unbinds it, and leaves the stock without a display when it was this.
    ~TInventoryDisplay() override;

    // The list buttons, the page buttons, "back" and 1021.
    bool OnMessage(TMessage* message) override;
    // Shown: the stock's display and the start page. Hidden: neither.
    void OnTabShown(bool shown) override;

    // The stock's notifications: the list on show is built again.
    void ShowSupplies() override;
    void ShowWines() override;
    TWindow* GetViewWindow() override { return this; }

    // "wines", "supplies", or "" on the start page.
    TString GetInventoryDisplayStatus() const;
    int GetMode() const { return mMode; }
    TPage GetPage() const { return {mFirst, mEnd}; }
    TWindow* GetHolder() const { return mHolder; }

private:
    void BuildStartPage();
    // Opens a list at its first page.
    void OpenList(Mode mode);
    void NextPage();
    void PreviousPageShown();
    // The list on show, when it is the mode's, paged again after a change
    // of the stock and built.
    void RepageList(Mode mode);
    // The items of the list on show.
    int ItemCount() const;
    // Empties the holder and fills it with the page of the list on show.
    void BuildPage();
    void PlaceWines();
    void PlaceSupplies();
    // Runs the button's script on the holder and puts its button in the
    // next cell (found anywhere below the tab).
    void PlaceButton(const char* script, const char* name);
    // The row as the holder's child; one the holder refuses is deleted
    // (its cell stays empty).
    bool AdoptRow(TWindow* row);
    // Centred in the cell of the row of cells.
    static void PlaceInCell(TWindow* window, int cell);

    int mMode = kStartPage;
    int mFirst = 0;
    int mEnd = 0;
    int mSlot = 0;
    TWindow* mHolder = nullptr;
};

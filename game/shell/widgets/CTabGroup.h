// CTabGroup: a tab bar of a fixed number of tabs, each a button and a page.
// Pressing a tab's button shows its page and hides the others; the selected
// tab's button is hidden while its page shows. The career HUD builds the one
// tab bar of the game: goals, blends, inventory and wineries.
#pragma once

#include "core/windows/TButton.h"
#include "core/windows/TWindow.h"

#include <vector>

class CTabWindow;

class CTabGroup : public TWindow {
    // Create builds a group of four tabs; scripts cannot name the type.
    VL_WINDOW_IDENTITY(CTabGroup, TWindow)

public:
    // The button's action: selects its tab in its group.
    class CChangeTabAction : public TButton::Action {
    public:
        CChangeTabAction(int index, CTabGroup* group) : mIndex(index), mGroup(group) {}
        void Execute(TButton* button) override;

    private:
        int mIndex;
        CTabGroup* mGroup;
    };

    // An empty group; no tab is selected.
    explicit CTabGroup(int tabs);

    // Installs a tab: the button gets the tab's action and is shown, the page
    // is hidden, both become children of the group (a window the tree refuses
    // is deleted and its place stays empty); the first tab added is selected.
    // An index outside the group is logged and nothing is installed.
    void AddTab(int index, TButton* button, CTabWindow* page);
    // Tells the old page it is hidden, hides it and shows its button, then
    // shows the new page (its button hidden) and tells it, last. Reselecting
    // the selected tab does nothing; an index outside the group is logged
    // and changes nothing.
    void SelectTab(int index);
    // "goals", "blends", "inventory" and "wineries" select 0 to 3; any other
    // name changes nothing.
    void SelectTabByName(const TString& name);
    // The selected tab's name from the same table; "" when nothing is
    // selected or the index has no name.
    TString GetSelectedTabName() const;

    int GetTabCount() const { return int(mPages.size()); }
    int GetSelectedTab() const { return mSelected; }
    // Null for an empty place or an index outside the group.
    TButton* GetButton(int index) const;
    CTabWindow* GetPage(int index) const;

private:
    bool IsTabIndex(int index) const { return index >= 0 && index < GetTabCount(); }
    // The window as a child of the group, or null when the tree refused it
    // (it is deleted then).
    TWindow* Adopt(TWindow* child);
    static void SetVisible(TWindow* window, bool visible);

    std::vector<TButton*> mButtons;
    std::vector<CTabWindow*> mPages;
    int mSelected = -1;
};

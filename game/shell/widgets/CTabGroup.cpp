// The tab bar.
#include "shell/widgets/CTabGroup.h"

#include "core/base/DebugLog.h"
#include "shell/widgets/CTabWindow.h"

#include <cstring>

namespace {

// The career's tabs by index.
const char* const kTabNames[] = {"goals", "blends", "inventory", "wineries"};
// Counts the names, not a group's tabs: a group may have more or fewer.
constexpr int kNamedTabs = int(sizeof(kTabNames) / sizeof(kTabNames[0]));
constexpr int kDefaultTabs = 4;

}  // namespace

TWindow* CTabGroup::Create()
{
    return new CTabGroup(kDefaultTabs);
}

void CTabGroup::CChangeTabAction::Execute(TButton*)
{
    if (mGroup)
        mGroup->SelectTab(mIndex);
}

// A negative count gives an empty group. mPages takes its size from mButtons, so mButtons must
// stay declared before it. All places start null.
CTabGroup::CTabGroup(int tabs) : mButtons(size_t(tabs > 0 ? tabs : 0)), mPages(mButtons.size()) {}

TButton* CTabGroup::GetButton(int index) const
{
    return IsTabIndex(index) ? mButtons[size_t(index)] : nullptr;
}

CTabWindow* CTabGroup::GetPage(int index) const
{
    return IsTabIndex(index) ? mPages[size_t(index)] : nullptr;
}

void CTabGroup::SetVisible(TWindow* window, bool visible)
{
    if (window)
        window->SetFlags(visible ? window->GetFlags() | kWindowVisible : window->GetFlags() & ~kWindowVisible);
}

TWindow* CTabGroup::Adopt(TWindow* child)
{
    if (!child || AddChild(child, true))
        return child;
    delete child;
    return nullptr;
}

void CTabGroup::AddTab(int index, TButton* button, CTabWindow* page)
{
    if (!IsTabIndex(index)) {
        DebugLog("CTabGroup::AddTab: no tab %d in a group of %d", index, GetTabCount());
        return;
    }
    if (button) {
        button->SetAction(new CChangeTabAction(index, this));
        SetVisible(button, true);
    }
    mButtons[size_t(index)] = static_cast<TButton*>(Adopt(button));
    // Must come before Adopt, which deletes a refused page.
    SetVisible(page, false);
    mPages[size_t(index)] = static_cast<CTabWindow*>(Adopt(page));
    // The first tab added is selected whatever its index, and only after its button and page are
    // stored, because SelectTab looks them up.
    if (mSelected < 0)
        SelectTab(index);
    FitToChildren();
}

void CTabGroup::SelectTab(int index)
{
    // Tested before the range, so -1 with nothing selected returns without a log line.
    if (index == mSelected)
        return;
    if (!IsTabIndex(index)) {
        DebugLog("CTabGroup::SelectTab: no tab %d in a group of %d", index, GetTabCount());
        return;
    }
    // On the first selection mSelected is -1: GetPage and GetButton give null and the hiding steps
    // do nothing.
    if (CTabWindow* old = GetPage(mSelected)) {
        old->OnTabShown(false);
        SetVisible(old, false);
    }
    SetVisible(GetButton(mSelected), true);
    // Set before the new page is told, so a page that asks the group then gets its own index.
    mSelected = index;
    SetVisible(GetButton(index), false);
    if (CTabWindow* page = GetPage(index)) {
        SetVisible(page, true);
        page->OnTabShown(true);
    }
}

void CTabGroup::SelectTabByName(const TString& name)
{
    // The match is exact, case included. In a group of fewer than four tabs a known name can still
    // be out of range, which SelectTab logs.
    for (int index = 0; index < kNamedTabs; ++index)
        if (std::strcmp(name.CStr(), kTabNames[index]) == 0) {
            SelectTab(index);
            return;
        }
}

TString CTabGroup::GetSelectedTabName() const
{
    return mSelected >= 0 && mSelected < kNamedTabs ? TString(kTabNames[mSelected]) : TString();
}

// The inventory tab: its pages, their cells and the stock's notifications.
#include "production/TInventoryDisplay.h"

#include "core/base/DebugLog.h"
#include "core/base/TMessage.h"
#include "core/files/TFile.h"
#include "core/scripthost/LuaBinding.h"
#include "core/windows/TButton.h"
#include "core/windows/TWindowScript.h"
#include "production/BlendWindows.h"
#include "production/TSupplyLotDisplay.h"
#include "production/cellar/TWineLotDisplay.h"
#include "state/GameMessages.h"
#include "state/TInventoryStore.h"
#include "state/TPlayerState.h"
#include "state/TSupplyMessage.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace {

// Together with its buttons a full page takes 11 cells: 10 items and "back" on an only page, 9
// with "next_page" and "back" on a first page, 8 with all three buttons in the middle, and 9 with
// "prev_page" and "back" on the last.
constexpr int kOnlyPageItems = 10;
constexpr int kPageItems = 9;

// Items a page from first holds before the "next_page" button is counted.
int PageRoom(int first)
{
    return first == 0 ? kOnlyPageItems : kPageItems;
}

// The room of the page before one that starts at first.
int RoomBefore(int first, int count)
{
    // A start of 10 or less can only follow the first page, which has no "prev_page" and so one
    // more cell. Items from first onwards mean that the page before also needs "next_page", which
    // costs it one.
    int room = first <= kOnlyPageItems ? kOnlyPageItems : kPageItems;
    if (first < count)
        --room;
    return room;
}

TInventoryStore* Stock()
{
    TPlayerState* player = GetPlayerState();
    return player ? &player->GetInventory() : nullptr;
}

}  // namespace

int TInventoryDisplay::PageEnd(int first, int count)
{
    // 25 items split into 0 to 9, 9 to 17 and 17 to 25, each end exclusive; 10 items fit on one
    // page.
    int room = PageRoom(first);
    if (count - first > room)
        --room;
    return std::min(first + room, count);
}

TInventoryDisplay::TPage TInventoryDisplay::PreviousPage(int first, int count)
{
    // The end is the old start, so the two pages meet without a gap or an overlap.
    return {std::max(first - RoomBefore(first, count), 0), first};
}

TInventoryDisplay::TPage TInventoryDisplay::Repage(int first, int count)
{
    // Steps back while the page would hold one item or none, since a single leftover fits in the
    // cell that "next_page" frees on the page before. With first 9 and 10 items left, the start
    // becomes 0 and the page shows all ten.
    while (first > 0 && first >= count - 1)
        first = std::max(first - RoomBefore(first, count), 0);
    return {first, PageEnd(first, count)};
}

TWindow* TInventoryDisplay::Create()
{
    return new TInventoryDisplay();
}

TInventoryDisplay::TInventoryDisplay()
{
    SetName("inventory_tab");
    if (lua_State* L = MainScriptState())
        LuaBindMember(L, "GetInventoryDisplayStatus", this, &TInventoryDisplay::GetInventoryDisplayStatus);
}

TInventoryDisplay::~TInventoryDisplay()
{
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
    // Another display may have registered with the stock since, and its registration must survive
    // this one's end.
    if (TInventoryStore* stock = Stock(); stock && stock->GetDisplay() == this)
        stock->ClearDisplay();
}

TString TInventoryDisplay::GetInventoryDisplayStatus() const
{
    if (mMode == kWinesList)
        return "wines";
    if (mMode == kSuppliesList)
        return "supplies";
    return TString();
}

void TInventoryDisplay::OnTabShown(bool shown)
{
    // Showing the tab registers it for stock changes and always opens the start page, not the list
    // last seen.
    if (shown) {
        if (TInventoryStore* stock = Stock())
            stock->SetDisplay(this);
        BuildStartPage();
        return;
    }
    if (TInventoryStore* stock = Stock(); stock && stock->GetDisplay() == this)
        stock->ClearDisplay();
    // The holder goes with the cleared children, so its pointer is dropped too; BuildPage does
    // nothing while it is null.
    ClearPage(this);
    mHolder = nullptr;
}

void TInventoryDisplay::BuildStartPage()
{
    mMode = kStartPage;
    ClearPage(this);
    RunLayout(this, kTabScript);
    mHolder = FindChild("inventories_holder", -1);
    if (!mHolder)
        DebugLog("TInventoryDisplay: %s made no \"inventories_holder\"; no page can be shown", kTabScript);
    else
        RunLayout(mHolder, kNoneScript);
    FitToChildren();
}

bool TInventoryDisplay::OnMessage(TMessage* message)
{
    if (message->mType == kGameStockChanged) {
        // Passing the current mode gets past RepageList's own check, so whichever list is open is
        // refreshed; the start page is left alone.
        RepageList(Mode(mMode));
        return true;
    }
    if (message->mType != kButtonPress)
        return false;
    const TString& name = message->mName;
    if (name == "show_wines")
        OpenList(kWinesList);
    else if (name == "show_supplies")
        OpenList(kSuppliesList);
    else if (name == "back")
        BuildStartPage();
    else if (name == "next_page")
        NextPage();
    else if (name == "prev_page")
        PreviousPageShown();
    else
        return false;
    return true;
}

void TInventoryDisplay::OpenList(Mode mode)
{
    if (mHolder)
        ClearPage(mHolder);
    mMode = mode;
    // NextPage starts at mEnd, so setting both to 0 makes it build the first page.
    mFirst = mEnd = 0;
    NextPage();
}

void TInventoryDisplay::NextPage()
{
    if (mMode == kStartPage)
        return;
    mFirst = mEnd;
    mEnd = PageEnd(mFirst, ItemCount());
    BuildPage();
}

void TInventoryDisplay::PreviousPageShown()
{
    if (mMode == kStartPage)
        return;
    const TPage page = PreviousPage(mFirst, ItemCount());
    mFirst = page.first;
    mEnd = page.end;
    BuildPage();
}

void TInventoryDisplay::ShowWines()
{
    RepageList(kWinesList);
}

void TInventoryDisplay::ShowSupplies()
{
    RepageList(kSuppliesList);
}

void TInventoryDisplay::RepageList(Mode mode)
{
    // A request for the list that is not open is ignored, as it would otherwise page one list by
    // the other's position.
    if (mMode != mode || mode == kStartPage)
        return;
    const TPage page = Repage(mFirst, ItemCount());
    mFirst = page.first;
    mEnd = page.end;
    BuildPage();
}

int TInventoryDisplay::ItemCount() const
{
    const TInventoryStore* stock = Stock();
    if (!stock)
        return 0;
    if (mMode == kWinesList)
        return int(stock->GetWines().size());
    if (mMode == kSuppliesList)
        return int(stock->GetSupplies().size() + stock->GetSeeds().size());
    return 0;
}

void TInventoryDisplay::BuildPage()
{
    if (!mHolder)
        return;
    // The old page must go first, and the cell count restarts with it. Cells are handed out in the
    // order of the calls below, which puts "prev_page" first and "back" last.
    ClearPage(mHolder);
    mSlot = 0;
    if (mFirst > 0)
        PlaceButton(kPreviousScript, "prev_page");
    if (mMode == kWinesList)
        PlaceWines();
    else
        PlaceSupplies();
    if (mEnd < ItemCount())
        PlaceButton(kNextScript, "next_page");
    PlaceButton(kBackScript, "back");
    mHolder->FitToChildren();
}

void TInventoryDisplay::PlaceWines()
{
    const TInventoryStore* stock = Stock();
    if (!stock)
        return;
    // The highest blend first and, within a blend, the highest class.
    const auto& wines = stock->GetWines();
    auto lot = wines.rbegin();
    // The clamp keeps the iterator from being moved past the end when the stock is shorter than
    // mFirst.
    std::advance(lot, std::min<size_t>(size_t(mFirst), wines.size()));
    for (int index = mFirst; index < mEnd && lot != wines.rend(); ++index, ++lot) {
        auto* row = new TWineLotDisplay();
        // The cell is taken before the row is adopted, so a refused row leaves a gap and the later
        // rows keep their places.
        const int cell = mSlot++;
        if (!AdoptRow(row))
            continue;
        row->SetWineLot(TWineLot{lot->first, uint32_t(lot->second)});
        // Placed after its contents are set, because the centring uses the size the row has at
        // this moment.
        PlaceInCell(row, cell);
    }
}

void TInventoryDisplay::PlaceSupplies()
{
    const TInventoryStore* stock = Stock();
    if (!stock)
        return;
    // One list by name; a name both hold keeps the supply's count.
    std::map<TString, int> items = stock->GetSupplies();
    items.insert(stock->GetSeeds().begin(), stock->GetSeeds().end());
    auto item = items.begin();
    std::advance(item, std::min<size_t>(size_t(mFirst), items.size()));
    for (int index = mFirst; index < mEnd && item != items.end(); ++index, ++item) {
        auto* row = new TSupplyLotDisplay();
        const int cell = mSlot++;
        if (!AdoptRow(row))
            continue;
        const SupplyItem lot{item->first, item->second, 0};
        // The presence of an inventory picture under the item's name decides that it is a supply;
        // without one it is set up as a seed.
        if (FileExists(TString::Format("supply/%s_inv.png", item->first.CStr()).CStr()))
            row->SetupSupply(lot);
        else
            row->SetupSeed(lot);
        PlaceInCell(row, cell);
    }
}

bool TInventoryDisplay::AdoptRow(TWindow* row)
{
    // On refusal the row is deleted here, so the caller must not touch it after a false.
    if (mHolder->AddChild(row, true))
        return true;
    delete row;
    return false;
}

void TInventoryDisplay::PlaceButton(const char* script, const char* name)
{
    // The script makes the button inside the holder, and it is then looked up by name, so the name
    // passed must match the one in the script.
    RunLayout(mHolder, script);
    if (auto* button = FindPart<TButton>(this, name))
        PlaceInCell(button, mSlot++);
    else
        DebugLog("TInventoryDisplay: %s made no button \"%s\"", script, name);
}

void TInventoryDisplay::PlaceInCell(TWindow* window, int cell)
{
    // Centres the window in its cell: 60 wide in a cell of 100 leaves 20 on each side. A larger
    // window gives a negative margin and sticks out evenly.
    window->MoveTo(kOriginX + kCellWidth * cell + (kCellWidth - window->GetWidth()) / 2,
                   kOriginY + (kCellHeight - window->GetHeight()) / 2);
}

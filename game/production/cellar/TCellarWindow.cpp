// The cellar: the stock list, the sale cart, its total and its buttons.
#include "production/cellar/TCellarWindow.h"

#include "core/animation/TAnimatedSprite.h"
#include "core/base/DebugLog.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/renderer/TTexture.h"
#include "production/cellar/TCellarItemDisplay.h"
#include "production/cellar/TSoldWineDisplay.h"
#include "production/cellar/WineRowParts.h"
#include "shell/widgets/TSimpleSlider.h"
#include "shell/widgets/TSpriteButton.h"
#include "shell/widgets/TTooltipKiller.h"
#include "state/CareerViews.h"
#include "state/GameMessages.h"
#include "state/GameText.h"
#include "state/TPlayerState.h"
#include "state/TWineMessage.h"

#include <algorithm>
#include <limits>

namespace {

constexpr const char kBackground[] = "gui/cellar/bg";
constexpr const char kStockPanel[] = "gui/cellar/sell_wines";
constexpr const char kCartPanel[] = "gui/cellar/totals";
constexpr const char kStockSliderPicture[] = "gui/cellar/wines_scrollbar";
constexpr const char kCartSliderPicture[] = "gui/cellar/totals_scrollbar";
constexpr const char kFont[] = "fonts/cbox.mvec";
constexpr const char kNoWine[] = "no_more_wines";
constexpr const char kVerifyDialog[] = "DisplayDialog{'scripts/quitcellarverify.lua'}";

// The frames are sized to hold whole rows: four stock columns of 147 take 588 of the 590 pixels,
// three cart rows of 116 take 348 of the 350.
constexpr int kStockWidth = 590;
constexpr int kStockHeight = 222;
constexpr int kCartWidth = 221;
constexpr int kCartHeight = 350;
constexpr int kStockColumn = 147;
constexpr int kCartRow = 116;
constexpr int kWheelUp = 6;
constexpr int kWheelDown = 7;

// Sets or clears the visible flag and leaves the other flags alone. A null window is ignored, so
// callers may pass parts the script did not create. Nothing is written when the state already
// fits, which matters because the timer calls this for each arrow at every tick.
void SetShown(TWindow* window, bool shown)
{
    if (!window || ((window->GetFlags() & kWindowVisible) != 0) == shown)
        return;
    window->SetFlags(shown ? window->GetFlags() | kWindowVisible : window->GetFlags() & ~kWindowVisible);
}

TWindow* PlainWindow(int width, int height)
{
    auto* window = new TWindow();
    window->Resize(width, height);
    return window;
}

// Rows are rebuilt whole: their tooltips' contents live in the modal and
// go first.
void DeleteRows(TWindow* list)
{
    if (!list)
        return;
    // The killer has to visit the rows while they still exist, so the visit comes before the
    // deletion.
    TTooltipKiller killer;
    list->VisitChildren(killer, false);
    list->DeleteChildren();
}

// A positive count of bottles; a lot's unsigned count above the integers
// reads as nothing, never as a negative amount.
int Bottles(const WineSaleItem& item)
{
    // The cap keeps the cast within the integers: 3000000000 bottles come out as 2147483647. Zero
    // stays 0, and the callers drop it.
    return int(std::min<uint32_t>(item.mLot.mQuantity, uint32_t(std::numeric_limits<int>::max())));
}

// Lowers the kind's entry by the bottles, removing it when they take it all.
void Take(std::map<WineKind, int>& from, const WineKind& kind, int bottles)
{
    // From 12 bottles, taking 5 leaves 7, while taking 12 or 20 erases the entry. No entry is left
    // at zero, and the tests for an empty cart or stock depend on that.
    auto entry = from.find(kind);
    if (entry == from.end())
        return;
    if (entry->second > bottles)
        entry->second -= bottles;
    else
        from.erase(entry);
}

// Adds the bottles to the kind's entry, within the integers.
void Put(std::map<WineKind, int>& into, const WineKind& kind, int bottles)
{
    // A kind not yet in the map starts at 0 here. The sum below is made in 64 bits, so it can't
    // overflow before it is capped.
    int& count = into[kind];
    count = int(std::min<int64_t>(int64_t(count) + bottles, std::numeric_limits<int>::max()));
}

// The career's scene goes before the player's. With neither a career nor a player the country is
// an empty string.
TString CurrentCountry()
{
    if (TCareerController* career = GetCareerController())
        return career->GetScene();
    TPlayerState* player = GetPlayerState();
    return player ? player->GetCurrentScene() : TString();
}

}  // namespace

TWindow* TCellarWindow::Create()
{
    return new TCellarWindow();
}

TCellarWindow::TCellarWindow() : TImage(true)
{
    SetTexture(TTexture::Get(kBackground, 0), 1.0f);
    // The prices are read once, before OnAttach builds rows that need them. Later rebuilds,
    // Refresh included, go on using this table.
    LoadWinePrices();
}

TCellarWindow::~TCellarWindow()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        if (TWindowScript* script = manager->GetScript())
            LuaUnbindObject(script->GetState(), this);
}

// The country is kept beside the table because GetWinePrice passes both on; they have to be
// changed together.
void TCellarWindow::LoadWinePrices()
{
    mCountry = CurrentCountry();
    mPrices = LoadWinePriceTable(mCountry);
}

int TCellarWindow::GetWinePrice(const WineKind& kind)
{
    return PriceWine(mPrices, kind, mCountry, GetPlayerState());
}

// mStock is a working copy of the player's wines. Moving bottles to and from the cart changes this
// copy, while the inventory itself keeps them until SellCart. Reading it again therefore undoes
// all moves.
void TCellarWindow::ReadStock()
{
    TPlayerState* player = GetPlayerState();
    mStock = player ? player->GetInventory().GetWines() : std::map<WineKind, int>();
}

// The order matters: the stock is read before its rows are built, each list exists before the
// slider that scrolls it, and the frames exist before the "no wine" notice may be placed in one.
bool TCellarWindow::OnAttach()
{
    ReadStock();
    mCart.clear();
    Place(this, NewPicture(kStockPanel), 0, 40);
    // The frame stays fixed at the size of the visible part, and the list inside it is the window
    // that grows and scrolls. OnMouseButton also uses the frame to find which list the pointer is
    // over.
    mStockFrame = Place(this, PlainWindow(kStockWidth, kStockHeight), 23, 82);
    mStockList = Place(mStockFrame, new TWindow(), 0, 0);
    mStockSlider = AddSlider(kStockSliderPicture, TSimpleSlider::kHorizontal, mStockTrack, mStockList,
                             TPoint{kStockWidth, kStockHeight});
    Place(this, NewPicture(kCartPanel), 630, 50);
    mCartFrame = Place(this, PlainWindow(kCartWidth, kCartHeight), 655, 81);
    mCartList = Place(mCartFrame, new TWindow(), 0, 0);
    mCartSlider = AddSlider(kCartSliderPicture, TSimpleSlider::kVertical, mCartTrack, mCartList,
                            TPoint{kCartWidth, kCartHeight});
    mCartTotal = 0;
    mTotalText = Place(this, NewBlackText("$0", 180, 29, kHAlignRight, kFont, 28, false), 720, 445);
    if (mTotalText)
        mTotalText->SetName("total");
    CreateButtons();
    BuildStockList();
    BuildCartList();
    // The repeating timer drives UpdateScrollArrows, which is what brings the arrows hidden by
    // CreateButtons into view.
    SetTimer(32, true, true, false);
    return true;
}

TSimpleSlider* TCellarWindow::AddSlider(const char* texture, int orientation, const TRect& track, TWindow* scrolled,
                                        const TPoint& viewport)
{
    auto* slider = new TSimpleSlider();
    slider->SetTexture(TTexture::Get(texture, 0), 1.0f);
    slider->SetOrientation(orientation);
    slider->SetScrolledWindow(scrolled);
    slider->SetViewport(TPoint{0, 0}, viewport);
    slider->SetTrack(track);
    return AdoptChild(this, slider);
}

void TCellarWindow::CreateButtons()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || !manager->RunScriptFile(this, kButtonsScript))
        DebugLog("TCellarWindow: %s did not run; the cellar has no buttons", kButtonsScript);
    // The buttons are found by the names the script gave them. One that is missing stays null, and
    // the code that uses these pointers checks for it.
    mSellButton = WindowCast<TButton>(FindChild("sell_cart", -1));
    mRemoveAllButton = WindowCast<TButton>(FindChild("remove_all", -1));
    mScrollLeft = WindowCast<TSpriteButton>(FindChild("scroll_left", -1));
    mScrollRight = WindowCast<TSpriteButton>(FindChild("scroll_right", -1));
    mScrollUp = WindowCast<TSpriteButton>(FindChild("scroll_up", -1));
    mScrollDown = WindowCast<TSpriteButton>(FindChild("scroll_down", -1));
    for (TSpriteButton* arrow : {mScrollLeft, mScrollRight, mScrollUp, mScrollDown}) {
        if (!arrow)
            continue;
        if (auto sprite = arrow->GetSprite())
            sprite->Play("DoAnim");
        SetShown(arrow, false);
    }
    DisableCartButtons();
}

// Each live button has a disabled picture that is shown in its place, so the two always get
// opposite states. The sell button's visible flag also serves OnMessage as the record of which
// state is on.
void TCellarWindow::ShowCartButtons(bool enabled)
{
    SetShown(mSellButton, enabled);
    SetShown(mRemoveAllButton, enabled);
    for (const char* name : {"buy_cart_disabled", "remove_all_disabled"})
        SetShown(WindowCast<TImage>(FindChild(name, -1)), !enabled);
}

void TCellarWindow::EnableCartButtons()
{
    ShowCartButtons(true);
}

void TCellarWindow::DisableCartButtons()
{
    ShowCartButtons(false);
}

void TCellarWindow::BuildStockList()
{
    DeleteRows(mStockList);
    if (!mStockList || !mStockFrame)
        return;
    // The notice is a child of the frame, not of the list, so DeleteRows leaves it alone. It is
    // looked up by name to avoid adding a second one when the stock is still empty at the next
    // rebuild.
    TWindow* notice = mStockFrame->FindChild(kNoWine, 1);
    if (!mStock.empty()) {
        if (notice) {
            mStockFrame->RemoveChild(notice);
            delete notice;
        }
        int column = 0;
        for (const auto& [kind, bottles] : mStock) {
            auto* row = AdoptChild(mStockList, new TCellarItemDisplay());
            if (!row)
                continue;
            WineSaleItem item;
            item.mLot.mKind = kind;
            item.mLot.mQuantity = uint32_t(bottles);
            item.mUnitPrice = GetWinePrice(kind);
            row->SetWine(item);
            // The column moves on only for a row that was made, so a failed one leaves no gap. The
            // third row stands at 2 * 147 = 294.
            row->MoveTo(kStockColumn * column++, 0);
        }
    } else if (!notice) {
        TText* text = NewBlackText(GameText("nowinetosell"), kStockWidth, 29, kHAlignCenter, kFont, 28);
        text->SetName(kNoWine);
        Place(mStockFrame, text, 0, 100);
    }
    mStockSliderShown = mStock.size() > kStockLotsShown;
    SetShown(mStockSlider, mStockSliderShown);
    // The list is as wide as all its lots, which is what there is to scroll: five lots make 735
    // pixels in a frame of 590. List and slider both go back to the start, so each rebuild shows
    // the first lot again.
    mStockList->Resize(kStockColumn * int(mStock.size()), kStockHeight);
    mStockList->MoveTo(0, 0);
    if (mStockSlider)
        mStockSlider->SetValue(0.0f);
}

// Rebuilds the rows from mCart and writes the total as it stands. It does not work the total out
// from the rows, so callers must have updated mCartTotal first.
void TCellarWindow::BuildCartList()
{
    DeleteRows(mCartList);
    if (!mCartList)
        return;
    int index = 0;
    for (const auto& [kind, bottles] : mCart) {
        auto* row = new TSoldWineDisplay();
        WineSaleItem item;
        item.mLot.mKind = kind;
        item.mLot.mQuantity = uint32_t(bottles);
        item.mUnitPrice = GetWinePrice(kind);
        row->SetWine(item);
        row->MoveTo(0, kCartRow * index++);
        AdoptChild(mCartList, row);
    }
    mCartSliderShown = mCart.size() >= kCartRowsShown;
    SetShown(mCartSlider, mCartSliderShown);
    ShowTotal();
    mCartList->MoveTo(0, 0);
    mCartList->Resize(kCartWidth, kCartRow * int(mCart.size()));
    if (mCartSlider)
        mCartSlider->SetValue(0.0f);
}

void TCellarWindow::ShowTotal()
{
    if (mTotalText)
        mTotalText->SetText(TString::Format("$%lld", static_cast<long long>(mCartTotal)));
}

// Moves bottles from the stock copy to the cart. The item must not ask for more than the stock
// holds, because Take and Put don't compare their counts; the stock row caps the amount before
// sending. Adding 5 of 12 bottles at $20 leaves 7 in stock, 5 in the cart and $100 more in the
// total.
void TCellarWindow::AddToCart(const WineSaleItem& item)
{
    const int bottles = Bottles(item);
    if (bottles <= 0)
        return;
    Take(mStock, item.mLot.mKind, bottles);
    Put(mCart, item.mLot.mKind, bottles);
    // The product is made in 64 bits: 200000 bottles at $15000 are $3000000000, more than an int
    // holds.
    mCartTotal += int64_t(item.mUnitPrice) * bottles;
    BuildStockList();
    BuildCartList();
}

// The reverse of AddToCart. The total returns to its earlier value only if the item carries the
// same unit price as when it was added.
void TCellarWindow::ReturnFromCart(const WineSaleItem& item)
{
    const int bottles = Bottles(item);
    if (bottles <= 0)
        return;
    Take(mCart, item.mLot.mKind, bottles);
    Put(mStock, item.mLot.mKind, bottles);
    mCartTotal -= int64_t(item.mUnitPrice) * bottles;
    BuildStockList();
    BuildCartList();
}

// Here the wines leave the player's inventory. mStock is not read again, because AddToCart has
// already taken the same bottles out of it. The cart has to be emptied last, since both the
// removal and the payment read it.
void TCellarWindow::SellCart()
{
    TPlayerState* player = GetPlayerState();
    if (player) {
        for (const auto& [kind, bottles] : mCart) {
            TWineLot lot;
            lot.mKind = kind;
            lot.mQuantity = uint32_t(bottles);
            player->RemoveWine(lot);
        }
        // Never a wrapped or negative payment: at most what the money holds.
        player->AddMoney(int(std::clamp<int64_t>(mCartTotal, 0, kMaxMoney)));
    }
    EmptyCart();
    BuildCartList();
    BuildStockList();
}

// Drops the cart without giving its bottles back to mStock. A caller that wants them back reads
// the stock again, as ClearCart and Refresh do.
void TCellarWindow::EmptyCart()
{
    DeleteRows(mCartList);
    mCart.clear();
    mCartTotal = 0;
    ShowTotal();
}

void TCellarWindow::ClearCart()
{
    ReadStock();
    EmptyCart();
    BuildStockList();
    BuildCartList();
}

void TCellarWindow::Refresh()
{
    ReadStock();
    EmptyCart();
    DisableCartButtons();
    BuildStockList();
    BuildCartList();
}

// Meant for the dialog's script, which gets it bound in Close. The cart has to be sold or cleared
// beforehand, as a close with wine still in it asks for the dialog again.
void TCellarWindow::CloseCellarWindow()
{
    SendMessage(new TMessage(kButtonPress, "close"));
}

void TCellarWindow::Close()
{
    if (mCart.empty()) {
        // The rows' tooltip contents live in the modal, which outlives the
        // cellar: they go with it.
        TTooltipKiller killer;
        // Visiting the stock rows is enough, since an empty cart has no rows.
        if (mStockList)
            mStockList->VisitChildren(killer, false);
        SendGameMessage(this, kGameCloseScreen);
        return;
    }
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowScript* script = manager ? manager->GetScript() : nullptr;
    if (!script)
        return;
    lua_State* L = script->GetState();
    // The functions are bound before the dialog is run, so that its script finds them. The cellar
    // stays open with its cart untouched until one of them is called.
    LuaBindMember(L, "ClearCart", this, &TCellarWindow::ClearCart);
    LuaBindMember(L, "SellCart", this, &TCellarWindow::SellCart);
    LuaBindMember(L, "CloseCellarWindow", this, &TCellarWindow::CloseCellarWindow);
    manager->RunScriptString(this, kVerifyDialog);
}

bool TCellarWindow::OnMessage(TMessage* message)
{
    if (!message)
        return false;
    if (message->mType == kGameAddToCart || message->mType == kGameReturnFromCart) {
        auto* wine = KindCast<TWineMessage>(message);
        if (!wine)
            return false;
        if (message->mType == kGameAddToCart) {
            AddToCart(wine->mItem);
            if (mSellButton && !(mSellButton->GetFlags() & kWindowVisible))
                EnableCartButtons();
        } else {
            ReturnFromCart(wine->mItem);
            // Returning one wine of several keeps the buttons live; they are switched off when the
            // last kind leaves the cart.
            if (mSellButton && (mSellButton->GetFlags() & kWindowVisible) && mCart.empty())
                DisableCartButtons();
        }
        return true;
    }
    if (message->mType != kButtonPress)
        return false;
    const TString& name = message->mName;
    if (name == "close") {
        Close();
    } else if (name == "sell_cart") {
        SellCart();
        DisableCartButtons();
    } else if (name == "remove_all") {
        ClearCart();
        DisableCartButtons();
    } else if (name == "scroll_left" || name == "scroll_right") {
        if (mStockSlider)
            name == "scroll_left" ? mStockSlider->StepBack() : mStockSlider->StepForward();
    } else if (name == "scroll_up" || name == "scroll_down") {
        if (mCartSlider)
            name == "scroll_up" ? mCartSlider->StepBack() : mCartSlider->StepForward();
    } else {
        return false;
    }
    return true;
}

bool TCellarWindow::OnTimer()
{
    UpdateScrollArrows();
    return true;
}

// The sliders are polled because their values change in several ways: by the arrows, the wheel and
// each rebuild. At 0 the forward arrow shows, at 1 the back arrow, in between both; a list without
// its slider shows neither.
void TCellarWindow::UpdateScrollArrows()
{
    const struct {
        bool shown;
        TSimpleSlider* slider;
        TSpriteButton* back;
        TSpriteButton* forward;
    } lists[] = {{mCartSliderShown, mCartSlider, mScrollUp, mScrollDown},
                 {mStockSliderShown, mStockSlider, mScrollLeft, mScrollRight}};
    for (const auto& list : lists) {
        const float value = list.slider ? list.slider->GetValue() : 0.0f;
        const bool active = list.shown && list.slider;
        SetShown(list.back, active && value != 0.0f);
        SetShown(list.forward, active && value != 1.0f);
    }
}

bool TCellarWindow::OnMouseDown(const TPoint&)
{
    return true;
}

bool TCellarWindow::OnMouseMove(const TPoint&)
{
    return true;
}

bool TCellarWindow::OnMouseButton(const TPoint& point, int code)
{
    if (code != kWheelUp && code != kWheelDown)
        return false;
    // The frames' rectangles are in screen coordinates, so the point is converted before the test.
    // The frames lie side by side, from 23 to 613 and from 655 to 876 across, so a wheel step
    // moves one list at most.
    const TPoint onScreen = ClientToScreen(point);
    bool stepped = false;
    const struct {
        TWindow* frame;
        TSimpleSlider* slider;
    } lists[] = {{mStockFrame, mStockSlider}, {mCartFrame, mCartSlider}};
    for (const auto& list : lists) {
        if (!list.frame || !list.slider || !list.frame->GetScreenRect().Contains(onScreen))
            continue;
        code == kWheelUp ? list.slider->StepBack() : list.slider->StepForward();
        stepped = true;
    }
    return stepped;
}

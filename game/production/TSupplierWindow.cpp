// The supplier's shop: its offer, the stock and cart lists, the cart's
// money check and the purchase.
#include "production/TSupplierWindow.h"

#include "core/base/DebugLog.h"
#include "core/base/TMessage.h"
#include "core/scripthost/LuaBinding.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "core/animation/TAnimatedSprite.h"
#include "platform/app/RunEngine.h"
#include "platform/renderer/TTexture.h"
#include "production/TSoldSupplyDisplay.h"
#include "production/TSupplierItemDisplay.h"
#include "shell/widgets/AdoptChild.h"
#include "shell/widgets/TSimpleSlider.h"
#include "shell/widgets/TSpriteButton.h"
#include "state/CareerViews.h"
#include "state/DataFile.h"
#include "state/GameMessages.h"
#include "state/GameText.h"
#include "state/TPlayerState.h"
#include "state/TSupplyMessage.h"

#include <algorithm>
#include <climits>

namespace {

constexpr const char kBackground[] = "gui/supplier/bg";
// The room below the background's 512 rows, where the HUD's tab bar stands.
constexpr const char kCounter[] = "gui/supplier/counter";
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr const char kOffers[] = "data/suppliers.xml";
constexpr const char kStockThumb[] = "gui/supplier/inventory_scrollbar";
constexpr const char kCartThumb[] = "gui/supplier/total_scrollbar";
constexpr const char kNoMoneyDialog[] = "DisplayDialog{'scripts/ok.lua', body='nomoney', title='nomoney_title'}";
constexpr const char kQuitDialog[] = "DisplayDialog{'scripts/quitsupplierverify.lua'}";
constexpr const char kTitleFont[] = "fonts/cbox.mvec";
constexpr const char kTotalFont[] = "fonts/temporarium.mvec";
constexpr int kTitleWidth = 200;
constexpr int kTitleHeight = 24;
constexpr int kTitleSize = 22;
constexpr int kTitleTop = 42;
constexpr int kStockTitleLeft = 170;
constexpr int kCartTitleLeft = 546;
constexpr int kTotalWidth = 118;
constexpr int kTotalHeight = 27;
constexpr int kTotalSize = 26;
constexpr int kTotalLeft = 613;
constexpr int kTotalTop = 438;
const TRect kStockFrame(40, 70, 40 + 433, 70 + 431);
const TRect kCartFrame(552, 70, 552 + 167, 70 + 352);
// Each track stands just right of its frame: the stock's frame ends at x = 473 and its track
// starts at 480, the cart's ends at 719 and its track starts at 725. Moving a frame means moving
// its track too.
const TRect kStockTrack(480, 104, 493, 466);
const TRect kCartTrack(725, 104, 736, 394);
// Offers stand three to a line; cart rows one under the other.
constexpr int kOffersPerLine = 3;
constexpr int kOfferWidth = 150;
constexpr int kOfferHeight = 215;
constexpr int kOfferTop = 20;
constexpr int kCartRowHeight = 131;
// The same width as kCartFrame, so a cart row fills its frame from side to side.
constexpr int kCartWidth = 167;
constexpr int kWheelUp = 6;
constexpr int kWheelDown = 7;
constexpr uint32_t kTick = 32;
const TColor kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// Accepts null, since a part of the shop may be missing. Only the visible bit changes, and
// SetFlags is not called when the window already is as asked, which matters because the timer asks
// again at every tick.
void SetShown(TWindow* window, bool shown)
{
    if (!window)
        return;
    const uint32_t flags = window->GetFlags();
    if (shown && !window->IsShown())
        window->SetFlags(flags | kWindowVisible);
    else if (!shown && (flags & kWindowVisible))
        window->SetFlags(flags & ~kWindowVisible);
}

// Reads the window's own flag; a missing window counts as not visible.
bool IsVisible(TWindow* window)
{
    return window && (window->GetFlags() & kWindowVisible);
}

// Runs the script text with the window as its context; without a window manager nothing happens
// and no dialog opens.
void RunWithWindow(TWindow* window, const char* text)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptString(window, text);
}

}  // namespace

TWindow* TSupplierWindow::Create()
{
    return new TSupplierWindow();
}

// Reads the offer but makes no children: they are made in OnAttach, which builds the stock list
// from the two maps filled here.
TSupplierWindow::TSupplierWindow() : TImage(true)
{
    SetName("supplier_window");
    SetTexture(TTexture::Get(kBackground, 0), 1.0f);
    // The background is the room's upper part; the shop fills the screen.
    Resize(kScreenWidth, kScreenHeight);
    ReadOffer();
}

TSupplierWindow::~TSupplierWindow()
{
    // Close binds Lua functions to this object, and they must not outlive it.
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
    // The tree deletes the rows with the lists.
    mCartList = nullptr;
    // With both pointers null, ClearCart only empties the maps and the total, and touches no
    // window that may already be gone.
    mTotalText = nullptr;
    ClearCart();
}

// A scene without an offer, or an offer without supplies or seeds, leaves
// that part of the shop empty.
void TSupplierWindow::ReadOffer()
{
    TCareerController* career = GetCareerController();
    const TString scene = career ? career->GetScene() : TString();
    TDataFile file(kOffers, "countries");
    if (!file.GetTop())
        return;
    // With no career or no scene there is no country to look for, and the shop opens empty rather
    // than failing.
    TXmlNode* country = scene.IsEmpty() ? nullptr : file.GetTop()->FindChild(scene);
    if (!country) {
        DebugLog("TSupplierWindow: %s offers nothing in '%s'; the shop is empty", kOffers, scene.CStr());
        return;
    }
    // Each entry pairs an element's name with a reference to a member map, so the loop below fills
    // the members themselves.
    const struct {
        const char* element;
        std::map<TString, int>& offer;
    } parts[] = {{"seeds", mSeedsOffer}, {"supplies", mSuppliesOffer}};
    for (const auto& part : parts) {
        TXmlNode* element = country->FindChild(part.element);
        if (!element) {
            DebugLog("TSupplierWindow: %s has no %s for '%s'; none are sold there", kOffers, part.element,
                     scene.CStr());
            continue;
        }
        // Each attribute is one item on sale: its name is the item's and its value the unit price,
        // so a="30" offers a at 30.
        for (const TXmlAttribute& attribute : element->Attributes())
            Offer(part.offer, attribute.name, attribute.value.ToInt());
    }
}

// The first price of a name is the offer's; the player's record keeps the
// lowest price offered anywhere, and the country of the first place that
// offered it.
void TSupplierWindow::Offer(std::map<TString, int>& offer, const TString& name, int price)
{
    // emplace leaves an existing entry alone and returns it, so offered is the price the shop
    // really asks, even when a second price was passed in.
    const int offered = offer.emplace(name, price).first->second;
    TPlayerState* player = GetPlayerState();
    TCareerController* career = GetCareerController();
    if (!player)
        return;
    PriceRecord record;
    // The record's price is read only when a record was found. An equal price changes nothing:
    // with 40 on record, an offer of 35 replaces it along with its place, and a later 35 elsewhere
    // does not.
    if (!player->GetSupplyPriceRecord(name, record) || offered < record.mPrice)
        player->SetSupplyPriceRecord(name, career ? career->GetScene() : TString(), offered);
}

// Builds the shop in an order its parts depend on: the total's text and the lists come before
// BuildStockList and BuildCartList, which fill them, and the buttons come before the timer that
// shows and hides the arrows.
bool TSupplierWindow::OnAttach()
{
    auto* counter = new TImage(true);
    counter->SetTexture(TTexture::Get(kCounter, 0), 1.0f);
    // A refused child comes back as null, so the counter is placed only when the window took it.
    // Its bottom edge is put on the screen's bottom edge, whatever the picture's height.
    if ((counter = AdoptChild(this, counter)))
        counter->MoveTo(0, kScreenHeight - counter->GetHeight());
    AddTitle("supplier_stock", kStockTitleLeft);
    AddTitle("supplier_cart", kCartTitleLeft);
    auto* total = new TText(false);
    total->Setup(TString("$0"), kTotalWidth, kTotalHeight, kHAlignRight, kTotalFont, kTotalSize, &kBlack);
    total->SetName("cart_total");
    if ((mTotalText = AdoptChild(this, total)))
        mTotalText->MoveTo(kTotalLeft, kTotalTop);
    mStockSliderTrack = kStockTrack;
    mStockSlider = AddList(kStockFrame, "stock", kStockThumb, kStockTrack, mStockFrame, mStockList);
    mCartSliderTrack = kCartTrack;
    mCartSlider = AddList(kCartFrame, "cart", kCartThumb, kCartTrack, mCartFrame, mCartList);
    CreateButtons();
    BuildStockList();
    BuildCartList();
    SetTimer(kTick, true, true, false);
    return true;
}

TText* TSupplierWindow::AddTitle(const char* label, int x)
{
    auto* title = new TText(true);
    title->Setup(GameText("outline_darkwooden", GameText(label)), kTitleWidth, kTitleHeight,
                 kHAlignCenter | kVAlignCenter, kTitleFont, kTitleSize, &kBlack);
    title->SetName(label);
    TText* added = AdoptChild(this, title);
    if (added)
        added->MoveTo(x, kTitleTop);
    return added;
}

// The list in its frame, scrolled by a slider on the track; a frame the
// window refuses takes its list and slider with it.
TSimpleSlider* TSupplierWindow::AddList(const TRect& frameRect, const char* listName, const char* thumb,
                                        const TRect& track, TWindow*& frame, TWindow*& list)
{
    // frame and list are references to the caller's members, so each assignment here sets the
    // member, and a failure must leave it null.
    frame = new TWindow();
    frame->Resize(frameRect.Width(), frameRect.Height());
    frame->SetName(TString(listName) + "_frame");
    list = new TWindow();
    list->SetName(listName);
    // The list goes into the frame before the frame goes into the window, so the frame owns it by
    // then and a refused frame needs no separate delete for it.
    if (!frame->AddChild(list, true)) {
        delete list;
        list = nullptr;
    }
    if (!(frame = AdoptChild(this, frame))) {
        list = nullptr;
        return nullptr;
    }
    frame->MoveTo(frameRect.left, frameRect.top);
    auto* slider = new TSimpleSlider();
    slider->SetName(TString(listName) + "_slider");
    slider->SetTexture(TTexture::Get(thumb, 0), 1.0f);
    slider->SetOrientation(TSimpleSlider::kVertical);
    slider->SetTrack(track);
    slider->SetScrolledWindow(list);
    // The viewport is the frame's own area, counted from the frame's corner and not from the
    // screen's.
    slider->SetViewport(TPoint{0, 0}, TPoint{frameRect.Width(), frameRect.Height()});
    return AdoptChild(this, slider);
}

void TSupplierWindow::CreateButtons()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || !manager->RunScriptFile(this, kButtonsScript))
        DebugLog("TSupplierWindow: %s did not run; the shop has no buttons", kButtonsScript);
    // Looked up even when the script failed; the pointers are then null, and the code that uses
    // them checks for that.
    mScrollStockUp = WindowCast<TSpriteButton>(FindChild("scroll_stock_up", -1));
    mScrollStockDown = WindowCast<TSpriteButton>(FindChild("scroll_stock_down", -1));
    mScrollCartUp = WindowCast<TSpriteButton>(FindChild("scroll_cart_up", -1));
    mScrollCartDown = WindowCast<TSpriteButton>(FindChild("scroll_cart_down", -1));
    mCloseButton = WindowCast<TButton>(FindChild("close", -1));
    mBuyButton = WindowCast<TButton>(FindChild("buy_cart", -1));
    mRemoveAllButton = WindowCast<TButton>(FindChild("remove_all", -1));
    // The arrows bob while they wait, unless a test harness holds the
    // screen's ambient motion so that the screen settles.
    for (TSpriteButton* arrow : {mScrollStockUp, mScrollStockDown, mScrollCartUp, mScrollCartDown}) {
        if (!arrow)
            continue;
        if (arrow->GetSprite() && !IsAmbientMotionHeld())
            arrow->GetSprite()->Play("DoAnim");
        // The arrows start hidden, and the first ticks of the timer show those that have somewhere
        // to scroll.
        SetShown(arrow, false);
    }
    DisableCartButtons();
}

void TSupplierWindow::EnableCartButtons()
{
    ShowCartButtons(true);
}

void TSupplierWindow::DisableCartButtons()
{
    ShowCartButtons(false);
}

// Each button has a picture of its disabled state, shown exactly when the button is hidden, so a
// place never shows both or neither.
void TSupplierWindow::ShowCartButtons(bool enabled)
{
    SetShown(mBuyButton, enabled);
    SetShown(mRemoveAllButton, enabled);
    for (const char* name : {"buy_cart_disabled", "remove_all_disabled"})
        SetShown(WindowCast<TImage>(FindChild(name, -1)), !enabled);
}

void TSupplierWindow::BuildStockList()
{
    // Without its list the shop still opens, only with nothing to choose from.
    if (!mStockList)
        return;
    mStockList->DeleteChildren();
    int index = 0;
    // Supplies come first, then seeds, each in the order of their names because the maps are
    // sorted. The index runs on across both, so the seeds continue the last line of supplies.
    for (const auto* offer : {&mSuppliesOffer, &mSeedsOffer}) {
        const bool seeds = offer == &mSeedsOffer;
        for (const auto& [name, price] : *offer) {
            auto* row = new TSupplierItemDisplay();
            row->SetName(TString("offer_") + name);
            row->MoveTo((index % kOffersPerLine) * kOfferWidth, (index / kOffersPerLine) * kOfferHeight + kOfferTop);
            // Counted before the row is adopted, so a refused row leaves its place empty and the
            // others stay where they are.
            ++index;
            if (!(row = AdoptChild(mStockList, row)))
                continue;
            // Filled only after the list has taken the row, as the setup methods of
            // TSupplierItemDisplay expect.
            if (seeds)
                row->SetupSeed(name, price);
            else
                row->SetupSupply(name, price);
        }
    }
    mStockSliderShown = int(mSuppliesOffer.size() + mSeedsOffer.size()) > kStockRowsInView;
    SetShown(mStockSlider, mStockSliderShown);
    // The slider scrolls this list, so the list takes its full size from the rows before the
    // slider is put back to the top.
    mStockList->FitToChildren();
    if (mStockSlider)
        mStockSlider->SetValue(0.0f);
}

// Makes the rows anew from the two maps after each change of the cart, so the maps are the truth
// and the rows only show them. The rows hold the items that return messages point at, so such an
// item must not be read after this call.
void TSupplierWindow::BuildCartList()
{
    if (!mCartList)
        return;
    mCartList->DeleteChildren();
    int index = 0;
    for (const auto* cart : {&mSeedsCart, &mSuppliesCart}) {
        const bool seeds = cart == &mSeedsCart;
        const auto& offer = seeds ? mSeedsOffer : mSuppliesOffer;
        for (const auto& [name, quantity] : *cart) {
            auto found = offer.find(name);
            // The unit price travels with the row because Return takes it off the total when the
            // row is sent back. A name the offer lacks gets 0.
            const SupplyItem item{name, quantity, found != offer.end() ? found->second : 0};
            auto* row = new TSoldSupplyDisplay();
            row->SetName(TString("cart_") + name);
            if (seeds)
                row->SetupSeed(item);
            else
                row->SetupSupply(item);
            row->MoveTo(0, kCartRowHeight * index);
            ++index;
            AdoptChild(mCartList, row);
        }
    }
    mCartSliderShown = index >= kCartRowsForSlider;
    SetShown(mCartSlider, mCartSliderShown);
    ShowTotal();
    // Scrolling has moved the list, so it goes back to the frame's corner, and the slider is set
    // to 0 below to agree with it.
    mCartList->MoveTo(0, 0);
    // The height comes from the number of rows: three give 393, more than the frame's 352, and an
    // empty cart gives 0.
    mCartList->Resize(kCartWidth, kCartRowHeight * index);
    if (mCartSlider)
        mCartSlider->SetValue(0.0f);
}

void TSupplierWindow::ShowTotal()
{
    // The cast makes the argument match %lld on platforms where the 64-bit type is long.
    if (mTotalText)
        mTotalText->SetText(TString::Format("$%lld", static_cast<long long>(mCartTotal)));
}

void TSupplierWindow::AddSupplyToCart(const SupplyItem& item)
{
    AddToCart(mSuppliesCart, item);
}

void TSupplierWindow::AddSeedToCart(const SupplyItem& item)
{
    AddToCart(mSeedsCart, item);
}

// The whole cart is checked against the money, in 64 bits: an amount
// whose cost leaves the 32-bit range is refused like any other that costs
// too much, and the money is only touched by the purchase.
void TSupplierWindow::AddToCart(std::map<TString, int>& cart, const SupplyItem& item)
{
    if (item.mQuantity <= 0)
        return;
    // The price is widened before the multiplication: 50000 pieces at 50000 cost 2,500,000,000,
    // which would overflow an int.
    const int64_t newTotal = mCartTotal + int64_t(item.mUnitPrice) * item.mQuantity;
    TPlayerState* player = GetPlayerState();
    const int64_t money = player ? player->GetMoney() : 0;
    // Spending everything is allowed: with 500 in hand and 450 in the cart, 2 at 25 pass and 3 are
    // refused. Without a player the money counts as 0, so whatever has a price is refused.
    if (newTotal > money) {
        RunWithWindow(this, kNoMoneyDialog);
        return;
    }
    // Creates an entry of 0 for a new name. This waits until the money check has passed, because a
    // leftover entry of 0 would make an empty cart look full to the tests with empty().
    int& quantity = cart[item.mName];
    // The sum is made in 64 bits and held at INT_MAX, so adding to a large entry cannot wrap to a
    // negative quantity.
    quantity = int(std::min<int64_t>(int64_t(quantity) + item.mQuantity, INT_MAX));
    mCartTotal = newTotal;
    BuildCartList();
}

void TSupplierWindow::ReturnSupply(const SupplyItem& item)
{
    Return(mSuppliesCart, item);
}

void TSupplierWindow::ReturnSeed(const SupplyItem& item)
{
    Return(mSeedsCart, item);
}

void TSupplierWindow::Return(std::map<TString, int>& cart, const SupplyItem& item)
{
    auto entry = cart.find(item.mName);
    if (entry == cart.end())
        return;
    // No more can come back than the cart holds, and a negative quantity counts as 0. With 5 in
    // the cart, a return of 8 gives back 5.
    const int returned = std::min(entry->second, std::max(item.mQuantity, 0));
    mCartTotal = std::max<int64_t>(mCartTotal - int64_t(item.mUnitPrice) * returned, 0);
    // An entry that would reach 0 is erased, not kept, so empty() tells truly whether the cart
    // holds anything. A return of 3 out of 5 leaves 2.
    if (entry->second > returned)
        entry->second -= returned;
    else
        cart.erase(entry);
    if (mSuppliesCart.empty() && mSeedsCart.empty())
        mCartTotal = 0;
    // The returned item may belong to a row that is deleted here, so this comes last, after the
    // item's final use.
    BuildCartList();
}

void TSupplierWindow::BuyCart()
{
    TPlayerState* player = GetPlayerState();
    if (player) {
        for (const auto& [name, quantity] : mSeedsCart)
            player->AddSeed(name, quantity);
        for (const auto& [name, quantity] : mSuppliesCart)
            player->AddSupply(name, quantity);
        // The total is taken off in one sum, not per item. The money is not compared again here:
        // AddToCart has checked the whole total at each addition.
        player->AddMoney(-int(mCartTotal));
    }
    // ClearCart empties the cart but leaves the list's size and slider as they were; BuildCartList
    // then resets those.
    ClearCart();
    BuildCartList();
}

void TSupplierWindow::ClearCart()
{
    if (mCartList)
        mCartList->DeleteChildren();
    mSuppliesCart.clear();
    mSeedsCart.clear();
    mCartTotal = 0;
    ShowTotal();
}

void TSupplierWindow::CloseSupplierWindow()
{
    // Sends the name the close button uses, so leaving from the quit dialog takes the same path
    // through Close, which goes at once if the cart has been emptied by then.
    SendMessage(new TMessage(kButtonPress, "close"));
}

// An empty cart leaves at once; a full one asks what to do with it.
void TSupplierWindow::Close()
{
    if (mSuppliesCart.empty() && mSeedsCart.empty()) {
        SendGameMessage(this, kGameCloseScreen);
        return;
    }
    // Bound before the dialog runs so that its script can find them, and unbound by the
    // destructor.
    if (lua_State* L = MainScriptState()) {
        LuaBindMember(L, "ClearCart", this, &TSupplierWindow::ClearCart);
        LuaBindMember(L, "BuyCart", this, &TSupplierWindow::BuyCart);
        LuaBindMember(L, "CloseSupplierWindow", this, &TSupplierWindow::CloseSupplierWindow);
    }
    RunWithWindow(this, kQuitDialog);
}

bool TSupplierWindow::OnMessage(TMessage* message)
{
    if (!message)
        return false;
    const int type = message->mType;
    // The test relies on the four cart messages having consecutive numbers, from kGameAddSupply to
    // kGameReturnSeed.
    if (type >= kGameAddSupply && type <= kGameReturnSeed) {
        auto* request = KindCast<TSupplyMessage>(message);
        if (!request)
            return false;
        // A request without an item is claimed but changes nothing.
        if (!request->mItem)
            return true;
        const SupplyItem& item = *request->mItem;
        if (type == kGameAddSupply || type == kGameAddSeed) {
            if (type == kGameAddSupply)
                AddSupplyToCart(item);
            else
                AddSeedToCart(item);
            // The cart is looked at, not the request: a first addition refused for lack of money
            // leaves it empty, and the buttons stay disabled.
            if ((!mSuppliesCart.empty() || !mSeedsCart.empty()) && !IsVisible(mBuyButton))
                EnableCartButtons();
        } else {
            if (type == kGameReturnSupply)
                ReturnSupply(item);
            else
                ReturnSeed(item);
            // Only the maps are read here, since the return has already rebuilt the rows and item
            // may be gone.
            if (IsVisible(mBuyButton) && mSuppliesCart.empty() && mSeedsCart.empty())
                DisableCartButtons();
        }
        return true;
    }
    if (type != kButtonPress)
        return false;
    const TString& name = message->mName;
    if (name == "close") {
        Close();
    } else if (name == "buy_cart") {
        BuyCart();
        // BuyCart and ClearCart do not touch the buttons, so the handler disables them itself
        // after either one.
        DisableCartButtons();
    } else if (name == "remove_all") {
        ClearCart();
        BuildCartList();
        DisableCartButtons();
    } else if (name == "scroll_stock_up" || name == "scroll_stock_down") {
        if (mStockSlider)
            name == "scroll_stock_up" ? mStockSlider->StepBack() : mStockSlider->StepForward();
    } else if (name == "scroll_cart_up" || name == "scroll_cart_down") {
        if (mCartSlider)
            name == "scroll_cart_up" ? mCartSlider->StepBack() : mCartSlider->StepForward();
    } else {
        return false;
    }
    return true;
}

bool TSupplierWindow::OnTimer()
{
    UpdateScrollArrows();
    return true;
}

// Shows an arrow only where its list can still move: at value 0 just the down arrow, at 1 just the
// up arrow, at 0.4 both. A list short enough to have no slider on show gets neither.
void TSupplierWindow::UpdateScrollArrows()
{
    const struct {
        bool shown;
        TSimpleSlider* slider;
        TSpriteButton* up;
        TSpriteButton* down;
    } lists[] = {{mCartSliderShown, mCartSlider, mScrollCartUp, mScrollCartDown},
                 {mStockSliderShown, mStockSlider, mScrollStockUp, mScrollStockDown}};
    for (const auto& list : lists) {
        const float value = list.slider ? list.slider->GetValue() : 0.0f;
        SetShown(list.up, list.shown && value != 0.0f);
        SetShown(list.down, list.shown && value != 1.0f);
    }
}

// Claims a press that reaches the shop itself and does nothing with it.
bool TSupplierWindow::OnMouseDown(const TPoint&)
{
    return true;
}

bool TSupplierWindow::OnMouseMove(const TPoint&)
{
    return true;
}

bool TSupplierWindow::OnMouseButton(const TPoint& point, int code)
{
    if (code != kWheelUp && code != kWheelDown)
        return false;
    // The point is in the shop's coordinates and the frames are compared in the screen's, so it is
    // converted first.
    const TPoint onScreen = ClientToScreen(point);
    bool stepped = false;
    // The wheel moves the list under the pointer. The frames do not overlap, as the stock's ends
    // at x = 473 and the cart's begins at 552, so at most one slider steps. Over neither, the
    // event is left unclaimed.
    for (auto [frame, slider] : {std::pair{mStockFrame, mStockSlider}, std::pair{mCartFrame, mCartSlider}}) {
        if (!frame || !slider || !frame->GetScreenRect().Contains(onScreen))
            continue;
        if (code == kWheelUp)
            slider->StepBack();
        else
            slider->StepForward();
        stepped = true;
    }
    return stepped;
}

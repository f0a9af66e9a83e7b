// TSupplierWindow: the supplier of the country the player is in. The stock
// list on the left offers the country's supplies, then its seeds, three to
// a line, at the prices of "data/suppliers.xml"; the cart on the right
// holds what the player added, seeds before supplies, with the total below.
// An addition that would make the cart cost more than the player's money
// is refused with the "nomoney" dialog. Buying puts the cart into the
// inventory and pays the total; leaving with a full cart asks first
// ("scripts/quitsupplierverify.lua", which may call "BuyCart", "ClearCart"
// and "CloseSupplierWindow" while the shop lives). Opening the shop keeps
// the lowest price seen of every item it offers, with its country. Only the
// career creates it (in its supplier view) and closes it on message 1001.
#pragma once

#include "core/base/Geometry.h"
#include "core/windows/TImage.h"

#include <cstdint>
#include <map>

class TButton;
class TSimpleSlider;
class TSpriteButton;
class TText;
struct SupplyItem;

class TSupplierWindow : public TImage {
    VL_WINDOW_IDENTITY(TSupplierWindow, TImage)

public:
    static constexpr const char* kButtonsScript = "scripts/gui/supplierbuttons.lua";
    // More offers than this show the stock list's slider; this many cart
    // entries and more show the cart's.
    static constexpr int kStockRowsInView = 6;
    static constexpr int kCartRowsForSlider = 3;

    // The background (the room's upper part; the counter below it comes
    // with the other children) and the current scene's offer, with the
    // best-price records brought up to date.
    TSupplierWindow();
    // Empties the carts; the quit dialog's functions no longer reach it.
    ~TSupplierWindow() override;

    // Builds the titles, the lists with their sliders, the buttons and the
    // rows, and starts the 32 ms timer that shows the scroll arrows.
    bool OnAttach() override;
    bool OnMessage(TMessage* message) override;
    // The arrows follow the sliders; always true.
    bool OnTimer() override;
    // Clicks and moves over the shop's empty places go no further.
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;
    // The wheel scrolls the list it turns over.
    bool OnMouseButton(const TPoint& point, int code) override;

    // The cart; each addition is refused (with the dialog) when the whole
    // cart would cost more than the money.
    void AddSupplyToCart(const SupplyItem& item);
    void AddSeedToCart(const SupplyItem& item);
    void ReturnSupply(const SupplyItem& item);
    void ReturnSeed(const SupplyItem& item);
    // Seeds, then supplies into the inventory; then the money falls by the
    // total and the cart empties.
    void BuyCart();
    void ClearCart();
    // Leaves as the close button does.
    void CloseSupplierWindow();

    // What the shop holds and shows.
    const std::map<TString, int>& GetSuppliesOffer() const { return mSuppliesOffer; }
    const std::map<TString, int>& GetSeedsOffer() const { return mSeedsOffer; }
    const std::map<TString, int>& GetSuppliesCart() const { return mSuppliesCart; }
    const std::map<TString, int>& GetSeedsCart() const { return mSeedsCart; }
    int64_t GetCartTotal() const { return mCartTotal; }
    TWindow* GetStockList() const { return mStockList; }
    TWindow* GetCartList() const { return mCartList; }
    TWindow* GetStockFrame() const { return mStockFrame; }
    TWindow* GetCartFrame() const { return mCartFrame; }
    TSimpleSlider* GetStockSlider() const { return mStockSlider; }
    TSimpleSlider* GetCartSlider() const { return mCartSlider; }
    TText* GetTotalText() const { return mTotalText; }
    TButton* GetBuyButton() const { return mBuyButton; }
    TButton* GetRemoveAllButton() const { return mRemoveAllButton; }
    bool IsStockSliderShown() const { return mStockSliderShown; }
    bool IsCartSliderShown() const { return mCartSliderShown; }

private:
    void ReadOffer();
    void Offer(std::map<TString, int>& offer, const TString& name, int price);
    TText* AddTitle(const char* label, int x);
    TSimpleSlider* AddList(const TRect& frameRect, const char* listName, const char* thumb, const TRect& track,
                           TWindow*& frame, TWindow*& list);
    void CreateButtons();
    void EnableCartButtons();
    void DisableCartButtons();
    void ShowCartButtons(bool enabled);
    void BuildStockList();
    void BuildCartList();
    void AddToCart(std::map<TString, int>& cart, const SupplyItem& item);
    void Return(std::map<TString, int>& cart, const SupplyItem& item);
    void UpdateScrollArrows();
    void Close();
    void ShowTotal();

    bool mCartSliderShown = false;
    bool mStockSliderShown = false;
    std::map<TString, int> mSuppliesOffer;
    std::map<TString, int> mSuppliesCart;
    std::map<TString, int> mSeedsOffer;
    std::map<TString, int> mSeedsCart;
    // Within the money, which the additions check in 64 bits.
    int64_t mCartTotal = 0;
    TButton* mCloseButton = nullptr;
    TWindow* mStockList = nullptr;
    TWindow* mStockFrame = nullptr;
    TWindow* mCartList = nullptr;
    TWindow* mCartFrame = nullptr;
    TText* mTotalText = nullptr;
    TButton* mRemoveAllButton = nullptr;
    TButton* mBuyButton = nullptr;
    TSimpleSlider* mCartSlider = nullptr;
    TSimpleSlider* mStockSlider = nullptr;
    TRect mCartSliderTrack;
    TRect mStockSliderTrack;
    TSpriteButton* mScrollCartUp = nullptr;
    TSpriteButton* mScrollCartDown = nullptr;
    TSpriteButton* mScrollStockUp = nullptr;
    TSpriteButton* mScrollStockDown = nullptr;
};

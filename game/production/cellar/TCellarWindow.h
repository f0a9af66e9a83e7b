// TCellarWindow: the cellar, where the player sells bottled wine. The
// stock list on the left shows the inventory's lots, priced by blend, class
// and country; the player moves bottles into the sale cart on the right and
// back, and "sell" removes the cart's bottles from the inventory and pays
// their value. Leaving with wine in the cart asks first
// ("scripts/quitcellarverify.lua"). Only the career creates it; it goes back
// by sending the career the close message (1001).
//
// Between two readings of the inventory the stock here differs from it by
// exactly the cart's bottles: the inventory changes only when the cart is sold.
#pragma once

#include "core/windows/TImage.h"
#include "state/WineKind.h"
#include "state/WinePrices.h"

#include <cstdint>
#include <map>

class TButton;
class TSimpleSlider;
class TSpriteButton;
class TText;
struct WineSaleItem;

class TCellarWindow : public TImage {
    VL_WINDOW_IDENTITY(TCellarWindow, TImage)

public:
    static constexpr const char* kButtonsScript = "scripts/gui/cellarbuttons.lua";
    static constexpr const char* kVerifyScript = "scripts/quitcellarverify.lua";
    // The stock lists this many lots side by side before it scrolls, the
    // cart this many minus one above each other.
    static constexpr size_t kStockLotsShown = 4;
    static constexpr size_t kCartRowsShown = 4;

    // The background and the current country's prices; the lists are built
    // when the career adds the screen.
    TCellarWindow();
    // Takes the dialog's functions with it.
    ~TCellarWindow() override;

    bool OnAttach() override;
    bool OnMessage(TMessage* message) override;
    // Arrows shown only where the lists can scroll.
    bool OnTimer() override;
    // Clicks and moves on the empty parts go no further.
    bool OnMouseDown(const TPoint& point) override;
    // The wheel scrolls the list under the pointer.
    bool OnMouseButton(const TPoint& point, int code) override;
    bool OnMouseMove(const TPoint& point) override;

    // After a skipped day: the inventory read again, the cart emptied.
    void Refresh();

    // What a bottle of the kind fetches here; also keeps the player's
    // best-price record of it.
    int GetWinePrice(const WineKind& kind);
    void AddToCart(const WineSaleItem& item);
    void ReturnFromCart(const WineSaleItem& item);
    // Removes the cart's bottles from the inventory and pays their value.
    void SellCart();
    // The cart's bottles back into the stock; inventory and money untouched.
    void ClearCart();
    // Presses "close" again (the leaving dialog's way out).
    void CloseCellarWindow();

    const std::map<WineKind, int>& GetStock() const { return mStock; }
    const std::map<WineKind, int>& GetCart() const { return mCart; }
    int64_t GetCartTotal() const { return mCartTotal; }
    const WinePriceTable& GetPriceTable() const { return mPrices; }
    TWindow* GetStockList() const { return mStockList; }
    TWindow* GetCartList() const { return mCartList; }
    TWindow* GetStockFrame() const { return mStockFrame; }
    TWindow* GetCartFrame() const { return mCartFrame; }
    TSimpleSlider* GetStockSlider() const { return mStockSlider; }
    TSimpleSlider* GetCartSlider() const { return mCartSlider; }
    TText* GetTotalText() const { return mTotalText; }

private:
    void LoadWinePrices();
    void ReadStock();
    void CreateButtons();
    void EnableCartButtons();
    void DisableCartButtons();
    void ShowCartButtons(bool enabled);
    void BuildStockList();
    void BuildCartList();
    void EmptyCart();
    void ShowTotal();
    void Close();
    void UpdateScrollArrows();
    TSimpleSlider* AddSlider(const char* texture, int orientation, const TRect& track, TWindow* scrolled,
                             const TPoint& viewport);

    TSimpleSlider* mStockSlider = nullptr;
    TSimpleSlider* mCartSlider = nullptr;
    TRect mStockTrack{52, 312, 585, 323};
    TRect mCartTrack{880, 112, 891, 402};
    bool mCartSliderShown = false;
    bool mStockSliderShown = false;
    WinePriceTable mPrices;
    TString mCountry;
    std::map<WineKind, int> mStock;
    std::map<WineKind, int> mCart;
    // Wide, so that no lot of any size wraps it; paid within the money's range.
    int64_t mCartTotal = 0;
    TWindow* mStockFrame = nullptr;
    TWindow* mStockList = nullptr;
    TWindow* mCartFrame = nullptr;
    TWindow* mCartList = nullptr;
    TText* mTotalText = nullptr;
    TButton* mRemoveAllButton = nullptr;
    TButton* mSellButton = nullptr;
    TSpriteButton* mScrollUp = nullptr;
    TSpriteButton* mScrollDown = nullptr;
    TSpriteButton* mScrollLeft = nullptr;
    TSpriteButton* mScrollRight = nullptr;
};

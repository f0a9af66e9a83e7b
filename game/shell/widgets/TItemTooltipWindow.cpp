// The item tooltip's content.
#include "shell/widgets/TItemTooltipWindow.h"

#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "platform/renderer/TTexture.h"
#include "state/GameText.h"

namespace {

constexpr float kStampScale = 0.5f;

template <class T>
T* Descendant(TWindow* frame, const char* name)
{
    return WindowCast<T>(frame->FindChild(name, -1));
}

}  // namespace

TWindow* TItemTooltipWindow::Create()
{
    return new TItemTooltipWindow();
}

void TItemTooltipWindow::SetItem(const TString& name, const TString& bestPrice, const TString& frame,
                                 const TString& location)
{
    // The references point into the content this call builds: the old
    // content goes when the new one is installed.
    mLocationImage = nullptr;
    // The texts for name and stock are found again only for a non-empty name, so without this
    // reset OnShow could write into the previous content.
    mItemNameText = nullptr;
    mStockText = nullptr;
    mFrame = new TImage(true);
    mFrame->SetTexture(TTexture::Get(frame, 0), 1.0f);
    // The script must run before the lookups below, since it makes the windows they search for.
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptFile(mFrame, kScript);
    mBestPrice = Descendant<TText>(mFrame, "best_price");
    TString priceLine = bestPrice;
    if (!location.IsEmpty()) {
        mLocationImage = Descendant<TImage>(mFrame, "location_image");
        if (mLocationImage)
            mLocationImage->SetTexture(TTexture::Get(location, 0), kStampScale);
    } else {
        // Without a location the given best price is dropped, even when it is not empty.
        priceLine = GameText("price_unknown");
    }
    if (mBestPrice)
        mBestPrice->SetText(priceLine);
    // Stored before the stock text is asked for, because a subclass may read it through
    // GetItemName.
    mItemName = name;
    if (!name.IsEmpty()) {
        mItemNameText = Descendant<TText>(mFrame, "item_name");
        if (mItemNameText)
            mItemNameText->SetText(GameText(name));
        mStockText = Descendant<TText>(mFrame, "in_stock");
        if (mStockText)
            mStockText->SetText(GetStockText());
    }
    // Sized after the texts and stamp are set, so that the fit sees the filled children.
    mFrame->FitToChildren();
    SetContent(mFrame);
}

void TItemTooltipWindow::OnShow()
{
    if (mStockText)
        mStockText->SetText(GetStockText());
}

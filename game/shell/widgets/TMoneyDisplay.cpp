/*
 * Shows an amount by giving each character of its decimal form a tile, counted from the right.
 * LoadLayout must run first, because SetValue does nothing until the window that holds the tiles
 * is known. SetValue then adds missing tiles, rewrites the texts and deletes surplus ones, keeping
 * the tile list and the window's children in step.
 */
#include "shell/widgets/TMoneyDisplay.h"

#include "core/base/DebugLog.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "platform/renderer/TTexture.h"
#include "shell/widgets/AdoptChild.h"

#include <cstdio>

namespace {

constexpr const char* kLayoutScript = "scripts/gui/moneydisplay.lua";
constexpr const char* kTilePicture = "gui/main/digit";
constexpr const char* kFont = "fonts/travelogue.mvec";
constexpr int kFontSize = 24;
const TRect kTextBox(5, 20, 45, 46);
const TColor kInk(0.0f, 0.0f, 0.0f, 0.8f);
// The unsigned draw over this lies below 1 once rounded to single precision.
constexpr double kDrawRange = 4294967424.0;

}  // namespace

TWindow* TDigitDisplay::Create()
{
    return new TDigitDisplay();
}

TDigitDisplay::TDigitDisplay() : TImage(true)
{
    SetTexture(TTexture::Get(kTilePicture, 0), 1.0f);
    auto* text = new TText(true);
    text->Setup(TString(), kTextBox.Width(), kTextBox.Height(), kHAlignCenter | kVAlignTop, kFont, kFontSize,
                &kInk);
    text->MoveTo(kTextBox.left, kTextBox.top);
    mText = AdoptChild(this, text);
}

void TDigitDisplay::SetText(const TString& text)
{
    if (mText)
        mText->SetText(text);
}

TString TDigitDisplay::GetText() const
{
    return mText ? mText->GetText() : TString();
}

TWindow* TMoneyDisplay::Create()
{
    return new TMoneyDisplay();
}

TMoneyDisplay::TMoneyDisplay()
{
    mRect = TRect(0, 0, kWidth, kHeight);
}

void TMoneyDisplay::LoadLayout()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptFile(this, kLayoutScript);
    mDigits = FindChild("digits", -1);
    // A search that answers with the display itself counts as not found.
    if (mDigits == this)
        mDigits = nullptr;
    if (!mDigits)
        DebugLog("TMoneyDisplay: %s made no window \"digits\"; money is not shown", kLayoutScript);
}

TDigitDisplay* TMoneyDisplay::MakeTile(int index)
{
    const float r = float(double(mRandom.NextUInt32()) / kDrawRange);
    // The cast cuts toward zero, so tiles stand 2 to 6 pixels above the top: a draw of 0.5 gives
    // -4.
    const int y = int(4.0f * r - 6.0f);
    auto* tile = new TDigitDisplay();
    // In a window 200 wide, tile 0 stands at 160 and tile 1 at 134.
    tile->MoveTo(mDigits->GetWidth() - kTileWidth - kTilePitch * index, y);
    if (!AdoptChild(mDigits, tile))
        return nullptr;
    mTiles.push_back(tile);
    return tile;
}

void TMoneyDisplay::SetValue(int value)
{
    if (!mDigits)
        return;
    char digits[16];
    // Sixteen bytes hold any 32-bit int with its sign and terminator.
    const int n = std::snprintf(digits, sizeof digits, "%d", value);
    for (int i = 0; i < n; ++i) {
        if (int(mTiles.size()) < i + 1 && !MakeTile(i))
            return;
        TString text;
        // The left-most tile carries the currency sign, and a comma follows the digit it belongs
        // to: 1234 gives "4", "3", "2" and "$1," from right to left.
        if (i == n - 1)
            text += "$";
        text += TString(&digits[n - 1 - i], 1);
        if (i > 0 && i % 3 == 0)
            text += ",";
        mTiles[size_t(i)]->SetText(text);
    }
    while (int(mTiles.size()) > n) {
        TDigitDisplay* last = mTiles.back();
        mTiles.pop_back();
        // Taken out of the parent before the delete, so that the window keeps no pointer to a dead
        // tile.
        mDigits->RemoveChild(last);
        delete last;
    }
}

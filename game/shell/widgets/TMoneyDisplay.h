// TMoneyDisplay: the player's money as a row of digit tiles (TDigitDisplay),
// each a small picture with one character, standing slightly out of line at
// an offset drawn once when the tile is made. The layout script
// "scripts/gui/moneydisplay.lua" makes the window "digits" that holds the
// tiles; the row grows and shrinks from the left as the number of digits
// changes, and tiles that stay keep their place and offset. The display's
// own generator starts from the engine's fixed seed, so the offsets repeat
// from run to run.
#pragma once

#include "core/base/TRandom.h"
#include "core/windows/TImage.h"
#include "core/windows/TWindow.h"
#include "state/CareerViews.h"

#include <vector>

class TText;

class TDigitDisplay : public TImage {
    VL_WINDOW_IDENTITY(TDigitDisplay, TImage)

public:
    // The tile picture with an empty text on it.
    TDigitDisplay();
    void SetText(const TString& text);
    TString GetText() const;

private:
    TText* mText = nullptr;
};

class TMoneyDisplay : public TWindow, public TMoneyView {
    VL_WINDOW_IDENTITY(TMoneyDisplay, TWindow)

public:
    static constexpr int kWidth = 286;
    static constexpr int kHeight = 72;
    // Tiles are 40 wide and stand 26 apart, right to left, so they overlap.
    static constexpr int kTileWidth = 40;
    static constexpr int kTilePitch = 26;

    TMoneyDisplay();

    // Runs the layout script with the display as the current window and
    // keeps its window "digits".
    void LoadLayout();
    // Shows the value; a display without "digits" shows nothing.
    void SetValue(int value) override;

    // Index 0 is the right-most tile.
    const std::vector<TDigitDisplay*>& GetTiles() const { return mTiles; }
    TWindow* GetDigitsWindow() const { return mDigits; }

private:
    TDigitDisplay* MakeTile(int index);

    std::vector<TDigitDisplay*> mTiles;
    TRandom mRandom;
    TWindow* mDigits = nullptr;
};

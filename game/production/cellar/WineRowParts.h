// The pieces that every row showing a lot of wine shares: the class stars,
// the wine's name and the best-price tooltip over its bottle.
#pragma once

#include "core/base/TString.h"
#include "core/windows/TWindow.h"
#include "shell/widgets/AdoptChild.h"
#include "state/WineKind.h"

class TImage;
class TItemTooltipWindow;
class TText;

// The rows' fonts: names, the class's stars, and counts and prices.
constexpr const char kRowNameFont[] = "fonts/cbox.mvec";
constexpr const char kRowStarsFont[] = "fonts/wineclass.mvec";
constexpr const char kRowFiguresFont[] = "fonts/temporarium.mvec";

// The windows the market screens build their rows and panels of: a picture
// drawn into a texture at the scale, and a text in black in a box of
// width x height laid out with the alignment flags.
TImage* NewPicture(const TString& texture, float scale = 1.0f);
TText* NewBlackText(const TString& text, int width, int height, int align, const char* font, int size,
                    bool toTexture = true);

// The child added to the parent and moved to (x, y); null (and the child
// deleted) when refused.
template <class T>
T* Place(TWindow* parent, T* child, int x, int y)
{
    T* placed = AdoptChild(parent, child);
    if (placed)
        placed->MoveTo(x, y);
    return placed;
}

// The five-letter stars text of a classification, as many "b" (full) as
// the class and "a" (empty) for the rest, drawn by "fonts/wineclass.mvec";
// "" for classification 0 and for one out of range.
TString ClassStars(int classification);
// The stars wrapped by the string-table entry (its formatting tags); "" for
// classification 0.
TString ClassStarsText(int classification, const char* label);
// The display name of the kind's blend; "" for a blend the catalogue lacks.
TString WineName(const WineKind& kind);
// The bottle of the kind's blend at the scale; null for an unknown blend.
TImage* CreateWineBottle(const WineKind& kind, float scale);
// Fills the tooltip with the wine's name and the player's best price of the
// kind (0 and no stamp without a record), places it by the offset from the
// pointer, makes the bottle its hover area and fits it to it. The bottle
// may be null (no hover area then).
void SetBestPriceTooltip(TItemTooltipWindow* tooltip, const WineKind& kind, int offsetX, int offsetY,
                         TImage* bottle);

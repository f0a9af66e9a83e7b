// What the rows of supplies and seeds share (the supplier's offer and cart
// rows, the inventory's rows): the row script that makes a row's parts, the
// parts found by name and kind, the pictures of an item and the best-price
// line of its tooltip.
#pragma once

#include "core/base/TString.h"
#include "core/windows/TWindow.h"

class TImage;
class TItemTooltipWindow;
class TText;

// Runs the script with the row as the current window; a script that does
// not run leaves the row without its parts (logged).
void RunSupplyRowScript(TWindow* row, const char* script);

// The row's part of that name at any depth, when it is a T; else null.
template <class T>
T* FindRowPart(TWindow* row, const char* name)
{
    return row ? WindowCast<T>(row->FindChild(name, -1)) : nullptr;
}

// The text of the part, when the row has it.
void SetRowText(TWindow* row, const char* part, const TString& text);

// A picture at the scale, toTexture.
TImage* NewItemPicture(const TString& texture, float scale);
// The grape kind's bunch at the scale; null for a name that is no grape kind.
TImage* NewSeedPicture(const TString& grape, float scale);

// The tooltip's best-price line: the price the player's record holds and
// the stamp of its country, or 0 and no stamp without a record.
void SetBestPriceLine(TItemTooltipWindow* tooltip, const TString& item);
// The tooltip takes the picture as its hover area (a picture it refuses is
// deleted) and fits itself to it; without a tooltip the picture is deleted.
void PutPictureInTooltip(TItemTooltipWindow* tooltip, TImage* picture, int offsetX, int offsetY);

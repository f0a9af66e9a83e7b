// TVinoUltimaeWindow: the legendary wine's collected pieces (script type
// "VinoUltimaeWindow"). The window table's "pieces" lists each piece's
// animation ("path") and layer ("layer"); the window shows as many as the
// player has found, each placed by its frames' registration points, and
// plays "DoAnim" on the ones the career has not shown yet, with the
// new-piece jingle once. The career then counts them as shown, so a second
// opening is quiet.
#pragma once

#include "core/sprites/TSprite.h"
#include "core/windows/TWindow.h"

class TLuaTable;

class TVinoUltimaeWindow : public TWindow {
    VL_WINDOW_IDENTITY(TVinoUltimaeWindow, TWindow)

public:
    // The window's placement, then the pieces; the 32 ms redraw timer runs.
    void Init(TWindowStyle& style) override;
    // The pieces over each other by layer, at the window's corner.
    void Draw() override;
    // The pieces animate on their own; the screen is drawn again for them.
    bool OnTimer() override;

    // The pieces' parent; empty before Init.
    const TSpriteRef& GetRootSprite() const { return mRoot; }

private:
    // Adds the pieces 1 to count that the table describes; those after
    // `shown` start their animation.
    void AddPieces(TLuaTable* pieces, int count, int shown);

    TSpriteRef mRoot;
};

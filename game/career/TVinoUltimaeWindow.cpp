// The legendary-wine window: the pieces found so far, the new ones animated.
#include "career/TVinoUltimaeWindow.h"

#include "career/TCarreer.h"
#include "core/animation/TAnimatedSprite.h"
#include "core/base/DebugLog.h"
#include "core/scripthost/TLuaTable.h"
#include "core/sprites/End2dIfBegun.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowStyle.h"
#include "platform/renderer/TRenderer.h"
#include "state/TPlayerState.h"

#include "lua.h"

#include <algorithm>
#include <memory>

namespace {

constexpr uint32_t kRedrawMs = 32;

// The entries of the list that a loop over its indices can reach: a count
// of pieces far beyond it (a damaged saved game) costs nothing more.
int ListLength(TLuaTable* list)
{
    // A missing list or a value that is not a table counts as empty. Push leaves one value on the
    // Lua stack, and the pop takes it off again to keep the stack balanced.
    if (!list)
        return 0;
    lua_State* L = list->GetState();
    list->Push();
    const int length = lua_istable(L, -1) ? int(lua_objlen(L, -1)) : 0;
    lua_pop(L, 1);
    return length;
}

}  // namespace

TWindow* TVinoUltimaeWindow::Create()
{
    return new TVinoUltimaeWindow();
}

void TVinoUltimaeWindow::Init(TWindowStyle& style)
{
    TWindow::Init(style);
    mRoot = TSprite::Create(0, nullptr);
    // Without a career `shown` is 0, so all the listed pieces animate, but no jingle plays and
    // nothing is recorded.
    TCarreer* career = TCarreer::GetInstance();
    TPlayerState* player = GetPlayerState();
    // Counts below zero come only from a damaged saved game: nothing found.
    const int shown = std::max(career ? career->GetShownVinoPieces() : 0, 0);
    const int count = std::max(player ? player->GetVinoUltimaePieces() : 0, 0);
    std::unique_ptr<TLuaTable> pieces(style.GetTable("pieces"));
    // With 2 pieces shown and 5 found, pieces 3, 4 and 5 are new. The recorded number is updated
    // only in this case, so it is never lowered.
    const bool fresh = count > shown;
    if (fresh && career)
        career->PlayNewVinoPieceJingle();
    AddPieces(pieces.get(), count, shown);
    if (fresh && career)
        career->SetShownVinoPieces(count);
    SetTimer(kRedrawMs, true, true, false);
}

void TVinoUltimaeWindow::AddPieces(TLuaTable* pieces, int count, int shown)
{
    // The smaller of the two numbers bounds the loop, so 5 pieces found with 4 listed adds 4 and
    // logs the difference.
    const int listed = std::min(count, ListLength(pieces));
    if (listed < count)
        DebugLog("TVinoUltimaeWindow: %d pieces found but %d listed; the others are not shown", count, listed);
    // Lua lists start at 1, so i is also the piece's number and can be compared with `shown`
    // directly. A gap in the list skips that piece and the loop goes on.
    for (int i = 1; i <= listed; ++i) {
        std::unique_ptr<TLuaTable> entry(pieces->GetTableAt(i));
        if (!entry) {
            DebugLog("TVinoUltimaeWindow: piece %d has no entry", i);
            continue;
        }
        auto sprite = TAnimatedSprite::Create(int(entry->GetNumber("layer", 0)));
        sprite->SetTexture(TAnimatedTexture::Get(entry->GetString("path"), TString(), TString()));
        if (i > shown)
            sprite->Play("DoAnim");
        mRoot->AddChild(sprite);
    }
}

void TVinoUltimaeWindow::Draw()
{
    if (!mRoot || !TRenderer::HasInstance())
        return;
    // The block object ends the 2D block when it leaves scope, after the render, and only if this
    // call began it.
    End2dIfBegun block(TRenderer::GetInstance()->Begin2d());
    mRoot->Render(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1);
}

bool TVinoUltimaeWindow::OnTimer()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
    return true;
}

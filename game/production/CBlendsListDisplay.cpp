// The blends book's list page.
#include "production/CBlendsListDisplay.h"

#include "core/base/TMessage.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "platform/renderer/TTexture.h"
#include "production/BlendWindows.h"
#include "state/BlendCatalog.h"
#include "state/GameMessages.h"
#include "state/GameText.h"
#include "state/TPlayerState.h"
#include "state/settings/TSettings.h"

#include <algorithm>

namespace {

constexpr float kDisabledAlpha = 0.25f;

bool IsNewBlend(const TPlayerState* player, uint8_t id)
{
    if (!player)
        return false;
    const std::vector<uint8_t>& fresh = player->GetNewBlends();
    return std::find(fresh.begin(), fresh.end(), id) != fresh.end();
}

}  // namespace

TWindow* CBlendsListDisplay::Create()
{
    return new CBlendsListDisplay();
}

void CShowBlendAction::Execute(TButton*)
{
    // The target is the list page that made the entry. Its OnMessage does not take this message,
    // so the book above it does and opens the blend's page.
    SendGameMessage(mTarget, kGameShowBlend, mBlend);
}

void CBlendsListDisplay::PostInit(TWindowStyle& style)
{
    TWindow::PostInit(style);
    for (const char* name : {"disabled_prev", "disabled_next"})
        if (TImage* image = FindPart<TImage>(this, name))
            image->SetAlpha(kDisabledAlpha);
    mPrev = FindPart<TButton>(this, "prev_page");
    mNext = FindPart<TButton>(this, "next_page");
    mList = FindChild("blends_list", -1);
    if (mList == this)
        mList = nullptr;
    SetPartShown(mPrev, false);
    SetPartShown(mNext, false);
    if (mList) {
        // Measured before BuildPage, which centres its entries in columns of this width.
        mColumnWidth = mList->GetWidth() / kBlendsPerPage;
        mListHeight = mList->GetHeight();
    }
    BuildPage();
}

std::vector<uint8_t> CBlendsListDisplay::BookOrder()
{
    std::vector<uint8_t> order;
    const TPlayerState* player = GetPlayerState();
    // Known blends lead and the others follow by id: with 4 and 9 known, the order is 4, 9, 1, 2,
    // 3, 5 and so on. Ids the catalogue lacks are dropped, which lets MakeEntry use its lookup
    // unchecked.
    if (player)
        for (uint8_t id : player->GetKnownBlends())
            if (GetBlend(id))
                order.push_back(id);
    // The counter is a uint8_t, so kLastBlendId has to stay below 255 or the loop would not end.
    for (uint8_t id = 1; id <= kLastBlendId; ++id)
        if (GetBlend(id) && (!player || player->GetKnownBlends().count(id) == 0))
            order.push_back(id);
    return order;
}

// The entry comes back without a parent and belongs to the caller, which deletes it if the list
// refuses it.
TWindow* CBlendsListDisplay::MakeEntry(uint8_t id, bool known)
{
    const TBlend* blend = GetBlend(id);
    auto* entry = new TWindow();
    RunLayout(entry, known ? kButtonScript : kDisabledScript);
    // Fitted now because BuildPage centres the entry by its size.
    entry->FitToChildren();
    if (TImage* bottle = FindPart<TImage>(entry, "bottle_image"))
        bottle->SetTexture(TTexture::Get(TString("bottles/") + blend->mName + "_blend", 0), 1.0f);
    // For a blend the player does not know, only the bottle picture is set here, with no action,
    // name or new mark.
    if (known) {
        if (TButton* button = FindPart<TButton>(entry, "blend_button"))
            button->SetAction(new CShowBlendAction(this, blend->mName));
        SetPartText(entry, "blend_name", GameText(blend->mName));
        SetPartShown(FindPart<TImage>(entry, "new_blend_image"), IsNewBlend(GetPlayerState(), id));
    }
    return entry;
}

void CBlendsListDisplay::BuildPage()
{
    if (mList)
        mList->DeleteChildren();
    const std::vector<uint8_t> order = BookOrder();
    SetPartShown(mPrev, mPage > 0);
    const TPlayerState* player = GetPlayerState();
    const bool freePlay = GetCurrentGameMode() != kCareerMode;
    // At five a page, page 1 starts at index 5. With 12 blends the loop leaves index at 10, and as
    // 10 is below 12 the next button shows.
    size_t index = size_t(mPage) * kBlendsPerPage;
    for (int column = 0; column < kBlendsPerPage && index < order.size(); ++column, ++index) {
        const uint8_t id = order[index];
        // Outside career mode this blend is passed over, but it still uses up its column and
        // index, so its place stays empty.
        if (freePlay && id == kLegendaryBlendId)
            continue;
        // Without a list the loop still runs on, since index decides below whether there is a next
        // page.
        if (!mList)
            continue;
        const bool known = player && player->GetKnownBlends().count(id) != 0;
        TWindow* entry = MakeEntry(id, known);
        entry->MoveTo((mColumnWidth - entry->GetWidth()) / 2 + mColumnWidth * column,
                      (mListHeight - entry->GetHeight()) / 2);
        if (!mList->AddChild(entry, true))
            delete entry;
    }
    SetPartShown(mNext, index < order.size());
}

bool CBlendsListDisplay::OnMessage(TMessage* message)
{
    if (message->mType != kButtonPress)
        return false;
    if (message->mName == "prev_page" && mPage > 0) {
        --mPage;
        BuildPage();
    } else if (message->mName == "next_page" && mPage < kLastPage) {
        ++mPage;
        BuildPage();
    }
    // Every button press ends here, even one that turns no page.
    return true;
}

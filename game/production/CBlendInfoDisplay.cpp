// A blend's page in the blends book.
#include "production/CBlendInfoDisplay.h"

#include "career/TCarreer.h"
#include "core/base/TMessage.h"
#include "core/scripthost/LuaLiteral.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowStyle.h"
#include "platform/renderer/TTexture.h"
#include "production/BlendWindows.h"
#include "production/TWineryWindow.h"
#include "shell/widgets/TItemTooltipWindow.h"
#include "state/BlendCatalog.h"
#include "state/GameMessages.h"
#include "state/GameText.h"
#include "state/GrapeCatalog.h"
#include "state/TPlayerState.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kDefaultGrapesSeparationX = 130;
constexpr int kDefaultGrapesSeparationY = 40;
constexpr int kDefaultItemsPerLine = 4;
constexpr float kBottleScale = 0.25f;
constexpr float kGrapeScale = 0.5f;
constexpr float kSupplyScale = 0.4f;
constexpr float kNoneMarkScale = 0.2f;
// Negative offsets start the mark left of the picture's own left edge.
constexpr int kGrapeMarkX = -8;
constexpr int kSupplyMarkX = -5;
constexpr int kTooltipOffsetX = 10;
constexpr const char* kPriceNote = "gui/main/bestprice.png";

// The mark over the picture of an item the player has none of. A small
// picture grows to the mark, which would otherwise be cut at its edges;
// the picture itself is drawn as before.
void AddNoneMark(TImage* picture, int x)
{
    if (!picture)
        return;
    auto* mark = new TImage(true);
    mark->SetTexture(TTexture::Get(CBlendInfoDisplay::kNoneMark, 0), kNoneMarkScale);
    mark->MoveTo(x, 0);
    // The picture takes the mark over only when AddChild accepts it; a refused one is still ours
    // to delete.
    if (!picture->AddChild(mark, true)) {
        delete mark;
        return;
    }
    picture->FitToChildren();
}

}  // namespace

TWindow* CBlendInfoDisplay::Create()
{
    return new CBlendInfoDisplay();
}

void CBlendInfoDisplay::Init(TWindowStyle& style)
{
    TWindow::Init(style);
    mGrapesSeparationX = style.GetInt("grapes_separation_x", kDefaultGrapesSeparationX);
    mGrapesSeparationY = style.GetInt("grapes_separation_y", kDefaultGrapesSeparationY);
    mItemsPerLine = style.GetInt("maintenance_items_per_line", kDefaultItemsPerLine);
}

void CBlendInfoDisplay::PostInit(TWindowStyle& style)
{
    TWindow::PostInit(style);
    // Each part is optional: one that the layout lacks, or has as another class, stays null, and
    // the methods that fill the page pass over it.
    mTitle = FindPart<TText>(this, "title");
    mBottle = FindPart<TImage>(this, "bottle_image");
    mNotes = FindPart<TText>(this, "blend_notes");
    mRecipe = FindChild("recipe", -1);
    mMaintenance = FindChild("maintenance", -1);
    mAveragePrice = FindPart<TText>(this, "avgprice");
    // The page itself is no holder of items.
    if (mRecipe == this)
        mRecipe = nullptr;
    if (mMaintenance == this)
        mMaintenance = nullptr;
}

// A press with another name returns false, which leaves it to the book around the page, where
// "blends_list" is handled.
bool CBlendInfoDisplay::OnMessage(TMessage* message)
{
    if (message->mType == kGameShowBlend) {
        ShowBlend(message->mName);
        return true;
    }
    if (message->mType != kButtonPress)
        return false;
    if (message->mName == "wine_facts") {
        ShowWineFacts();
        return true;
    }
    if (message->mName == "produce_wine") {
        ProduceBlend();
        return true;
    }
    return false;
}

void CBlendInfoDisplay::ShowBlend(const TString& name)
{
    const TBlend* blend = ::GetBlend(GetBlendId(name));
    if (!blend)
        return;
    // Set before the Build and Show calls below, which read mBlend without checking it.
    mBlend = blend;
    if (mTitle)
        mTitle->SetText(GameText("outline_inventorytitle", GameText(blend->mName)));
    if (mAveragePrice)
        mAveragePrice->SetText(TString::Format("$ %d", blend->mAveragePrice));
    if (mBottle)
        mBottle->SetTexture(TTexture::Get(TString("bottles/") + blend->mName, 0), kBottleScale);
    BuildGrapes();
    BuildSupplies();
    ShowRegions();
}

TWindow* CBlendInfoDisplay::AddItem(TWindow* holder, const char* script)
{
    auto* item = new TWindow();
    // The item joins its holder before its script runs. When the holder refuses it, no parent owns
    // it, so it is deleted here.
    if (!holder->AddChild(item, true)) {
        delete item;
        return nullptr;
    }
    RunLayout(item, script);
    return item;
}

void CBlendInfoDisplay::FillTooltip(TItemTooltipWindow* tooltip, const TString& item)
{
    if (!tooltip)
        return;
    PriceRecord record;
    TPlayerState* player = GetPlayerState();
    // Grapes and supplies share this one price lookup by name. Without a player or a record the
    // tooltip gets a price of 0 and an empty stamp path.
    const bool known = player && player->GetSupplyPriceRecord(item, record);
    const TString stamp = known ? TString::Format("gui/worldmap/stamp_%s.png", record.mCountry.CStr()) : TString();
    const int price = known ? record.mPrice : 0;
    tooltip->SetItem(item, GameText("best_price", TString::Format("%d", price)), kPriceNote, stamp);
}

void CBlendInfoDisplay::BuildGrapes()
{
    if (!mRecipe)
        return;
    ClearPage(mRecipe);
    // A recipe may name a kind that is no grape kind (a damaged or newer
    // data file): such an entry is checked before it counts anywhere.
    std::vector<int> counts(size_t(std::max(GetGrapeKindCount(), 0)), 0);
    // This pass counts each kind; the next makes one entry where a kind first appears. A recipe of
    // 2, 2, 5 gives the counts 2 and 1, and so two entries.
    for (uint8_t kind : mBlend->mRecipe)
        if (kind < counts.size())
            ++counts[kind];
    const TPlayerState* player = GetPlayerState();
    int slot = 0;
    for (uint8_t index : mBlend->mRecipe) {
        const GrapeKind* kind = GetGrapeKind(index);
        if (!kind || index >= counts.size() || counts[index] == 0)
            continue;
        const int count = counts[index];
        // A count of zero marks the kind as done, so its later appearances are skipped.
        counts[index] = 0;
        // Slots run down a column first: slot 4 is column 1, row 1, which the default separations
        // place at 130, 40.
        const int column = slot / kGrapesPerColumn;
        const int row = slot % kGrapesPerColumn;
        // The slot is used up even when AddItem fails below, which leaves a gap instead of
        // shifting the later entries.
        ++slot;
        TWindow* entry = AddItem(mRecipe, kGrapeScript);
        if (!entry)
            continue;
        auto* tooltip = FindPart<TItemTooltipWindow>(entry, "grape_tooltip");
        if (tooltip)
            tooltip->SetOffset(kTooltipOffsetX, 0);
        auto* picture = FindPart<TImage>(entry, "grape_image");
        if (picture)
            picture->SetTexture(TTexture::Get(kind->mImageFile, 0), kGrapeScale);
        // The mark may enlarge the picture, so it goes on before the tooltip and then the entry
        // are fitted to their contents.
        if (!player || !player->HasThisSeed(kind->mName, 1))
            AddNoneMark(picture, kGrapeMarkX);
        if (tooltip)
            tooltip->FitToChildren();
        SetPartText(entry, "grape_name", GameText(kind->mName));
        SetPartText(entry, "grape_qty", TString::Format("%dx", count));
        entry->FitToChildren();
        FillTooltip(tooltip, kind->mName);
        entry->MoveTo(mGrapesSeparationX * column, mGrapesSeparationY * row);
    }
}

void CBlendInfoDisplay::BuildSupplies()
{
    if (!mMaintenance)
        return;
    ClearPage(mMaintenance);
    const int width = mMaintenance->GetWidth();
    const int height = mMaintenance->GetHeight();
    int total = 0;
    // Negative amounts count as zero, as they do in the placing loop, so total is exactly the
    // number of places to fill.
    for (const auto& [supply, units] : mBlend->mMaintenance)
        total += std::max(units, 0);
    // Also keeps the code below from dividing by zero lines and from reading the first supply of
    // an empty list.
    if (total <= 0)
        return;
    // Balanced lines: five icons at four a line make lines of three and two.
    const int most = std::max(mItemsPerLine, 1);
    // Both divisions round up: 10 units at four a line give 3 lines and a perLine of 4, so lines
    // of 4, 4 and 2. The lines before the last hold at most (lines - 1) * most units, which is
    // less than total, so the last line gets at least one and count is never a zero divisor.
    const int lines = (total + most - 1) / most;
    const int perLine = (total + lines - 1) / lines;
    const int lineHeight = height / lines;
    const TPlayerState* player = GetPlayerState();
    auto supply = mBlend->mMaintenance.begin();
    int unitsLeft = supply->second;
    int left = total;
    for (int line = 0; line < lines; ++line) {
        const int top = line * lineHeight;
        const int count = std::min(perLine, left);
        const int columnWidth = width / count;
        left -= count;
        for (int i = 0; i < count; ++i) {
            // Moves on to the next supply with units left, passing over amounts of zero or less.
            // It cannot run past the end, because the loops take exactly total units.
            while (unitsLeft <= 0) {
                ++supply;
                unitsLeft = supply->second;
            }
            // Taken before the icon is made, so a refused icon still uses up its unit and its
            // place.
            --unitsLeft;
            const TString& name = supply->first;
            TWindow* icon = AddItem(mMaintenance, kSupplyScript);
            if (!icon)
                continue;
            auto* picture = FindPart<TImage>(icon, "supply_image");
            if (picture)
                picture->SetTexture(TTexture::Get(TString::Format("supply/%s", name.CStr()), 0), kSupplyScale);
            if (!player || !player->HasThisSupply(name, 1))
                AddNoneMark(picture, kSupplyMarkX);
            auto* tooltip = FindPart<TItemTooltipWindow>(icon, "supply_tooltip");
            if (tooltip) {
                tooltip->SetOffset(kTooltipOffsetX, 0);
                FillTooltip(tooltip, name);
                tooltip->FitToChildren();
            }
            icon->FitToChildren();
            // Centres the icon in its cell: with cells 100 wide, an icon 60 wide at i = 1 starts
            // at 100 + 20 = 120.
            icon->MoveTo(i * columnWidth + (columnWidth - icon->GetWidth()) / 2,
                         top + (lineHeight - icon->GetHeight()) / 2);
        }
    }
}

void CBlendInfoDisplay::ShowRegions()
{
    if (!mNotes)
        return;
    // A blend without region limits sets an empty text, which removes the note of the blend shown
    // before.
    const TString note = mBlend->mRegions.empty() ? TString() : GameText("blendregionsnote", JoinRegionNames(mBlend->mRegions, " and "));
    mNotes->SetText(note);
}

// A blend named x opens the facts script with x_facts as the body and x as the title.
void CBlendInfoDisplay::ShowWineFacts()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!mBlend || !manager)
        return;
    // Names come from data files, which a user folder may replace: each goes
    // into the command as a quoted literal, never as script text.
    manager->RunScriptString(this, TString("DisplayDialog{'") + kFactsScript + "', body=" +
                                       LuaQuoted(mBlend->mName + "_facts") + ", title=" + LuaQuoted(mBlend->mName) +
                                       "}");
}

void CBlendInfoDisplay::ProduceBlend()
{
    // Acts only on the production screen the career shows now.
    TCarreer* career = TCarreer::GetInstance();
    TWindow* screen = career ? career->GetCurrentScreen() : nullptr;
    auto* winery = WindowCast<TWineryWindow>(screen);
    // The cast gives null for any other kind of screen. A page without a parent, or one that has
    // shown no blend yet, does nothing either.
    if (!GetParent() || !winery || !mBlend)
        return;
    winery->ChangeBlend(mBlend->mId);
}

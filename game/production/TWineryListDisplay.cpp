// The wineries tab: its country list, a winery's page and their refresh.
#include "production/TWineryListDisplay.h"

#include "career/TCarreer.h"
#include "career/TCarreerGUI.h"
#include "core/base/TMessage.h"
#include "core/scripthost/LuaBinding.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowScript.h"
#include "platform/renderer/TTexture.h"
#include "production/BlendWindows.h"
#include "production/SupplyRowParts.h"
#include "production/TSupplyLotDisplay.h"
#include "production/cellar/WineRowParts.h"
#include "shell/widgets/TItemTooltipWindow.h"
#include "state/BlendCatalog.h"
#include "state/CatalogImages.h"
#include "state/GameText.h"
#include "state/GrapeCatalog.h"
#include "state/TPlayerState.h"
#include "state/TWinery.h"

#include <vector>

namespace {

constexpr const char kLowPicture[] = "gui/main/lowsupplies";
constexpr const char kHaltedPicture[] = "gui/main/nosupplies";
constexpr float kListIconScale = 0.8f;
constexpr float kRowIconScale = 0.6f;
constexpr float kBottleScale = 0.25f;
constexpr float kSeedScale = 0.9f;
constexpr float kSupplyScale = 0.6f;
constexpr int kTooltipX = 20;
constexpr int kTooltipY = 0;
// A country button is named by this prefix and the winery's name, which OnMessage cuts back out.
constexpr const char kButtonPrefix[] = "button_";

// Null while no career exists, so callers must check it.
TCarreerGUI* Hud()
{
    TCarreer* career = TCarreer::GetInstance();
    return career ? career->GetGUI() : nullptr;
}

// One ingredient row's needs: a grape's units or a supply's amount per
// bottle, against its stock and the days the stock lasts.
struct TIngredient {
    // Empty when the recipe's index has no grape kind.
    TString name;
    bool grape = false;
    // Units for one bottle: how often the grape occurs in the recipe, or the supply's maintenance
    // amount.
    int need = 0;
};

// The row's status picture: empty when the stock does not cover one
// bottle, low when it lasts fewer days than the safety margin (compared
// strictly), else the script's own.
void ShowIngredientStatus(TWindow* row, const TIngredient& item)
{
    TImage* status = FindPart<TImage>(row, "status");
    TPlayerState* player = GetPlayerState();
    if (!status || !player)
        return;
    const int stock = item.grape ? player->GetSeedQnt(item.name) : player->GetSupplyQnt(item.name);
    const float days = item.grape ? player->GetGrapeDaysLeft(item.name) : player->GetSupplyDaysLeft(item.name);
    // The stock test comes first, so a row that cannot fill one bottle shows as halted whatever
    // its days say. With a need of 2, a stock of 1 is halted; a stock of 2 is low if its days are
    // under the margin, and days equal to the margin leave the script's picture.
    if (stock < item.need)
        status->SetTexture(TTexture::Get(kHaltedPicture, 0), kRowIconScale);
    else if (days < float(TCarreer::GetWinerySafeCycles()))
        status->SetTexture(TTexture::Get(kLowPicture, 0), kRowIconScale);
}

void FillIngredientRow(TWindow* row, const TIngredient& item)
{
    // The two row scripts name their parts alike but for this prefix, such as "seed_image" and
    // "supply_image", so one function fills both kinds.
    const char* kind = item.grape ? "seed" : "supply";
    RunLayout(row, item.grape ? TWineryListDisplay::kSeedRowScript : TWineryListDisplay::kSupplyRowScript);
    if (auto* image = FindPart<TImage>(row, TString::Format("%s_image", kind).CStr())) {
        const TString picture = TString::Format(item.grape ? "grapes/%s" : "supply/%s", item.name.CStr());
        image->SetTexture(TTexture::Get(picture, 0), item.grape ? kSeedScale : kSupplyScale);
    }
    if (auto* tooltip = FindPart<TItemTooltipWindow>(row, TString::Format("%s_tooltip", kind).CStr())) {
        SetBestPriceLine(tooltip, item.name);
        tooltip->SetOffset(kTooltipX, kTooltipY);
        tooltip->FitToChildren();
    }
    SetPartText(row, TString::Format("%s_name", kind).CStr(), TSupplyLotDisplay::ShortName(item.name));
    ShowIngredientStatus(row, item);
}

}  // namespace

TWindow* TWineryListDisplay::Create()
{
    return new TWineryListDisplay();
}

TWineryListDisplay::TWineryListDisplay()
{
    SetName("wineries_window");
    // The binding holds this window's address, so the destructor has to remove it.
    if (lua_State* L = MainScriptState())
        LuaBindMember(L, "GetWinerySelected", this, &TWineryListDisplay::GetWinerySelected);
}

TWineryListDisplay::~TWineryListDisplay()
{
    // Without this, a script calling "GetWinerySelected" later would reach a deleted window.
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
}

int TWineryListDisplay::RowX(int index, int count, int width)
{
    // Three rows in a width of 500 give a gap of (500 - 210) / 4 = 72 and stand at 72, 214 and
    // 356. When the rows are wider than the container the gap turns negative: six rows in 400 give
    // -20 / 7 = -2, so they start at -2 and overlap by 2.
    const int gap = (width - kRowWidth * count) / (count + 1);
    return (index + 1) * gap + kRowWidth * index;
}

void TWineryListDisplay::OnTabShown(bool shown)
{
    // The page is emptied both ways: a hidden tab keeps no parts, and a shown one starts without
    // leftovers under the same names.
    ClearPage(this);
    if (shown) {
        RunLayout(this, kListScript);
        FitToChildren();
        UpdateCountryButtons();
        UpdateStatusIcons();
        return;
    }
    // With no selection, Refresh does nothing while the tab is hidden.
    mSelected = TString();
    ReleaseTimer();
}

void TWineryListDisplay::ShowCountryList()
{
    ClearPage(this);
    RunLayout(this, kListScript);
    FitToChildren();
    UpdateCountryButtons();
    UpdateStatusIcons();
}

TWineryListDisplay::CountryState TWineryListDisplay::GetCountryState(const char* country) const
{
    TPlayerState* player = GetPlayerState();
    if (!player || !player->OwnsWinery(country))
        return kNotOwned;
    return mSelected == country ? kSelected : kOwned;
}

void TWineryListDisplay::UpdateCountryButtons()
{
    for (const char* country : kCountries)
        SetCountryButtonState(country, GetCountryState(country));
}

void TWineryListDisplay::SetCountryButtonState(const char* country, CountryState state)
{
    if (state != kNotOwned && state != kOwned && state != kSelected)
        return;
    auto* button = FindPart<TButton>(this, TString::Format("button_%s", country).CStr());
    auto* image = FindPart<TImage>(this, TString::Format("image_%s", country).CStr());
    // The button and the picture take turns in the same place in the list. An owned country shows
    // its button; a selected one shows the "active" picture and one not owned the "disabled"
    // picture, as in "buttons/wineries/italydisabled".
    SetPartShown(button, state == kOwned);
    if (image) {
        const char* look = state == kNotOwned ? "disabled" : "active";
        image->SetTexture(TTexture::Get(TString::Format("buttons/wineries/%s%s", country, look), 0), 1.0f);
    }
    SetPartShown(image, state != kOwned);
}

void TWineryListDisplay::UpdateStatusIcons()
{
    // Without a HUD the icons stay as the layout script made them.
    if (TCarreerGUI* hud = Hud())
        ShowStatusIcons(hud->GetWineriesStatus());
}

void TWineryListDisplay::ShowStatusIcons(const std::map<TString, int>& status)
{
    if (TPlayerState* player = GetPlayerState())
        for (const auto& [name, winery] : player->GetWineries())
            SetStatusIcon(name, status);
}

void TWineryListDisplay::SetStatusIcon(const TString& winery, const std::map<TString, int>& status)
{
    auto* icon = FindPart<TImage>(this, (winery + "_status").CStr());
    if (!icon)
        return;
    const auto entry = status.find(winery);
    if (entry == status.end()) {
        icon->SetTexture(nullptr, 1.0f);
        return;
    }
    if (entry->second == kWineryStatusLow)
        icon->SetTexture(TTexture::Get(kLowPicture, 0), kListIconScale);
    else if (entry->second == kWineryStatusHalted)
        icon->SetTexture(TTexture::Get(kHaltedPicture, 0), kListIconScale);
    else
        icon->SetTexture(nullptr, 1.0f);
    // The icon is set against its parent's right edge, after the texture is chosen because its
    // width counts: 30 wide in a parent of 100, it stands at 70.
    if (TWindow* parent = icon->GetParent())
        icon->MoveTo(parent->GetWidth() - icon->GetWidth(), 0);
}

bool TWineryListDisplay::OnMessage(TMessage* message)
{
    if (message->mType != kButtonPress)
        return false;
    const TString& name = message->mName;
    const TString prefix(kButtonPrefix);
    // The length is tested first, so a name shorter than the prefix is never cut.
    // "button_south_africa" leaves "south_africa", which must match the name the player state
    // keeps the winery under.
    if (name.Length() >= prefix.Length() && name.Mid(0, prefix.Length()) == prefix) {
        const TString winery = name.Mid(prefix.Length());
        // A press for the winery already on show is taken but does not rebuild the page.
        if (winery != mSelected) {
            mSelected = winery;
            ShowWinery(winery);
        }
        return true;
    }
    if (name == "back") {
        // Cleared before the list is built, because the country states are read from it: a
        // leftover selection would hide that country's button and show its picture.
        mSelected = TString();
        ShowCountryList();
    }
    return false;
}

void TWineryListDisplay::Refresh()
{
    if (!mSelected.IsEmpty())
        ShowWinery(mSelected);
}

bool TWineryListDisplay::OnTimer()
{
    TCarreer* career = TCarreer::GetInstance();
    // The career's flag is polled here and cleared once the page has been rebuilt, so one change
    // causes one rebuild. With nothing selected the flag is cleared all the same, since the
    // country list is not rebuilt from here.
    if (career && career->NeedsRefresh()) {
        if (!mSelected.IsEmpty())
            ShowWinery(mSelected);
        career->ClearRefreshFlag();
    }
    return true;
}

void TWineryListDisplay::ShowWinery(const TString& name)
{
    TPlayerState* player = GetPlayerState();
    // The winery is looked up anew on every build, so no pointer to it is kept between refreshes.
    const TWinery* winery = player ? player->FindWinery(name) : nullptr;
    if (!winery) {
        // The winery is gone (a new career, a refresh after a load): the
        // list is what is left to show.
        mSelected = TString();
        ShowCountryList();
        return;
    }
    ClearPage(this);
    RunLayout(this, kInfoScript);
    SetPartText(this, "winery_name", GameText(TString("winery_") + name));
    const TWineLot& lot = winery->GetLot();
    // A winery whose lot has no blend, or one the catalog does not know, skips the blend and its
    // ingredients but still shows its grapes below.
    if (const TBlend* blend = lot.mKind.mBlend ? GetBlend(lot.mKind.mBlend) : nullptr) {
        ShowWineryBlend(*winery, *blend);
        ShowWineryIngredients(*blend);
    }
    ShowWineryGrapes(*winery);
    // Starts the polling that lets OnTimer keep this page current; hiding the tab releases it.
    SetTimer(kPollMs, true, true, false);
}

void TWineryListDisplay::ShowWineryBlend(const TWinery& winery, const TBlend& blend)
{
    const TWineLot& lot = winery.GetLot();
    if (TWindow* holder = FindChild("bottle_image", -1)) {
        // A bottle that the holder refuses has no owner and is deleted here; a null bottle is
        // passed over.
        if (TImage* bottle = CreateBottleImage(kBottleScale, blend.mName); bottle && !holder->AddChild(bottle, true))
            delete bottle;
        holder->FitToChildren();
    }
    SetPartText(this, "blend_name", GameText(blend.mName));
    // A class of 0 or less leaves the script's own text in place.
    if (lot.mKind.mClassification > 0)
        SetPartText(this, "blend_quality", ClassStarsText(lot.mKind.mClassification, "outline_white"));
    SetPartText(this, "blend_quantity", TString::Format("%d", int(lot.mQuantity)));
    SetPartText(this, "txt_bottles", GameText("wineries_bottles"));
    SetPartText(this, "txt_needed", GameText("winery_production_supplies"));
}

void TWineryListDisplay::ShowWineryIngredients(const TBlend& blend)
{
    TWindow* container = FindChild("supplies", -1);
    if (!container)
        return;
    std::vector<TIngredient> items;
    for (uint8_t index : blend.mRecipe) {
        const GrapeKind* grape = GetGrapeKind(index);
        TIngredient item{grape ? grape->mName : TString(), true, 0};
        // The need is the number of times this index occurs in the whole recipe: for the entries
        // 3, 3, 5 the needs are 2, 2 and 1.
        for (uint8_t other : blend.mRecipe)
            item.need += other == index ? 1 : 0;
        items.push_back(item);
    }
    // Supplies follow the grapes, so they stand to the right of them on the page.
    for (const auto& [supply, perBottle] : blend.mMaintenance)
        items.push_back({supply, false, perBottle});
    // All items are gathered before a row is placed, since the gap between rows depends on their
    // final number.
    const int count = int(items.size());
    for (int i = 0; i < count; ++i) {
        auto* row = new TWindow();
        // A refused row is deleted and its place stays empty, because the positions go by the
        // item's index and not by the rows added.
        if (!container->AddChild(row, true)) {
            delete row;
            continue;
        }
        FillIngredientRow(row, items[size_t(i)]);
        row->FitToChildren();
        row->MoveTo(RowX(i, count, container->GetWidth()), 0);
    }
}

void TWineryListDisplay::ShowWineryGrapes(const TWinery& winery)
{
    const TString& grape = winery.GetGrapeVariety();
    // The vineyard's own grape, read from the winery and not from the blend's recipe, which may
    // hold others.
    SetPartText(this, "grape_name",
                TString::Format("<outline color='ffffff' size='2'>%s</outline>", GameText(grape).CStr()));
    if (auto* image = FindPart<TImage>(this, "grape_image"))
        image->SetTexture(TTexture::Get(TString::Format("grapes/%s", grape.CStr()), 0), 1.0f);
    SetPartText(this, "grape_production",
                GameText("grapes_production", TString::Format("%d", winery.GetGrapesProduction())));
}

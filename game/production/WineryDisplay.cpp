// What the production screen shows: the info panel with the winery's bottle,
// blend, class and production, the logo sign, the buttons and the grape
// display, rebuilt from scratch after every change; the blend chooser it
// hosts; the change of blend; the awards.
#include "production/TWineryWindow.h"

#include "career/TCarreer.h"
#include "core/animation/TAnimatedSprite.h"
#include "core/animation/TAnimatedTexture.h"
#include "core/base/DebugLog.h"
#include "core/files/TFile.h"
#include "core/sprites/TSprite.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "minigames/TMiniGame.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"
#include "production/TWineTooltipWindow.h"
#include "shell/widgets/AdoptChild.h"
#include "state/BlendCatalog.h"
#include "state/CatalogImages.h"
#include "state/CustomLogo.h"
#include "state/GameMessages.h"
#include "state/GameText.h"
#include "state/TPlayerState.h"
#include "state/TWinery.h"

namespace {

constexpr const char* kFont = "fonts/cbox.mvec";
constexpr const char* kStarsFont = "fonts/wineclass.mvec";
const TColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const TColor kGreen(35.0f / 255.0f, 58.0f / 255.0f, 32.0f / 255.0f, 1.0f);
const TColor kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// Shared by the bottle picture and its tooltip region, so that moving one moves the other.
constexpr TPoint kBottle{134, 142};
constexpr int kTooltipWidth = 100;
constexpr int kTooltipHeight = 150;
constexpr TPoint kLogo{116, 40};
constexpr TPoint kBillboard{10, 10};
constexpr float kBottleScale = 0.5f;
constexpr float kLogoScale = 0.5f;

const TWineryWindow::TPanelText kBlendNameText{200, 50, kHAlignCenter | kVAlignCenter, kFont, 20, &kGreen};

// Indexed by game number minus one, and the same names that OnMessage compares. ShowButtons also
// adds "_label" to find each caption, so the buttons script must use matching names.
const char* const kGameButtons[] = {"viniculturing", "selecting", "combining"};

TCarreer* Career()
{
    return TCarreer::GetInstance();
}

bool IsGameAvailable(int game)
{
    TCarreer* career = Career();
    // Without a career no game is available, so the game buttons are hidden and the grape display
    // is left out.
    return career && career->IsMinigameAvailable(game);
}

void PlayJingle(int kind)
{
    if (TCarreer* career = Career())
        career->PlayEventJingle(kind);
}

template <class T>
T* Below(TWindow* window, const char* name)
{
    // Scripts decide which children exist, so callers test the result for null before using it.
    return WindowCast<T>(window->FindChild(name, -1));
}

void SetShown(TWindow* window, bool shown)
{
    // Only the visible bit changes and the other flags stay. A null window is accepted, so a
    // lookup can be passed in without a test of its own.
    if (window)
        window->SetFlags(shown ? window->GetFlags() | kWindowVisible : window->GetFlags() & ~uint32_t(kWindowVisible));
}

TImage* Picture(const std::shared_ptr<TTexture>& texture, float scale, int x, int y)
{
    // The new image has no parent yet; each caller passes it straight to AdoptChild.
    auto* image = new TImage(true);
    image->SetTexture(texture, scale);
    image->MoveTo(x, y);
    return image;
}

}  // namespace

void TWineryWindow::CloseInfoPanel()
{
    // Closing twice is harmless, which lets StartGame and RefreshWineryWindow call this without
    // knowing whether a panel exists.
    if (!mInfoPanel)
        return;
    RemoveChild(mInfoPanel);
    delete mInfoPanel;
    mInfoPanel = nullptr;
    // These two point at children of the panel just deleted, so they are cleared with it;
    // otherwise they would dangle until the next rebuild.
    mBlendName = nullptr;
    mLogoButton = nullptr;
    mInfoPanelShown = 0;
}

TText* TWineryWindow::AddPanelText(const TString& text, const TPanelText& look, int x, int y, const char* name)
{
    // The panel must exist, which RefreshWineryWindow checks before it adds anything. The label is
    // fully set up before adoption, and callers that keep the pointer must expect null.
    auto* label = new TText(false);
    label->Setup(text, look.width, look.height, look.flags, look.font, look.size, look.colour);
    label->SetLineSpacing(look.lineSpacing);
    label->MoveTo(x, y);
    if (name)
        label->SetName(name);
    return AdoptChild<TText>(mInfoPanel, label);
}

void TWineryWindow::RefreshWineryWindow()
{
    CloseInfoPanel();
    // If the window refuses the panel, the method stops here: the state keeps its value and the
    // shown flag stays 0, so Draw paints no background.
    mInfoPanel = AdoptChild(this, new TImage(false));
    if (!mInfoPanel)
        return;
    mInfoPanel->SetName("winery_info_panel");
    mInfoPanel->Resize(1024, 768);
    AddPanelText(GameText("winery_production"), {300, 30, kHAlignLeft, kFont, 30, &kWhite}, 801, 355);
    AddPanelText(GameText("winery_production_rate"), {250, 100, kHAlignLeft, kFont, 20, &kWhite, -8}, 898, 394);
    if (IsGameAvailable(kSelectingGame))
        AddPanelText(GameText("grape_quality"), {150, 20, kHAlignLeft, kFont, 20, &kGreen}, 143, 481);
    // The logo button is made after the blend name, and the name is then given a z-order of its
    // own below.
    ShowBlendDisplay();
    ShowButtons();
    if (IsGameAvailable(kVineyardGame))
        ShowGrapeDisplay();
    // The blend's name reads over the foot of the logo sign.
    if (mBlendName)
        mBlendName->SetZOrder(1);
    // Every completed rebuild ends in the idle state, whatever it was before. A rebuild while a
    // game runs would therefore stop OnTimer from ticking that game.
    mState = kIdle;
    // Once a blend is in production the highlight loses its picture here. ChangeBlend sets it
    // again after its own refresh, and that order is what keeps the picture for a newly chosen
    // blend.
    if (mWinery && mWinery->GetStage() != 0)
        mHighlight->SetTexture(nullptr);
    mHighlight->Play("DoAnim");
    mInfoPanelShown = 1;
}

void TWineryWindow::ShowBlendDisplay()
{
    // A copy, because the display only reads it; without a winery an empty lot stands in.
    const TWineLot lot = mWinery ? mWinery->GetLot() : TWineLot();
    // Blend 0 means no production, and a number for which the catalog gives no blend is shown in
    // the same way.
    const TBlend* blend = lot.mKind.mBlend != 0 ? GetBlend(lot.mKind.mBlend) : nullptr;
    if (blend) {
        TImage* bottle = CreateBottleImage(kBottleScale, blend->mName);
        if (bottle)
            bottle->SetName("winery_bottle");
        if (bottle && AdoptChild<TImage>(mInfoPanel, bottle))
            bottle->MoveTo(kBottle.x, kBottle.y);
        // The tooltip's hover region lies over the bottle, in front of it,
        // so that the pointer on the bottle reaches it.
        if (auto* tooltip = AdoptChild(mInfoPanel, new TWineTooltipWindow())) {
            PriceRecord record;
            TPlayerState* player = GetPlayerState();
            // A failed lookup replaces the whole record, with -1 as the mark for no price. That
            // mark leaves the stamp name empty below; with a record from a country named "spain"
            // it would be gui/worldmap/stamp_spain.png.
            if (!player || !player->GetPriceRecord(lot.mKind, record))
                record = PriceRecord{TString(), -1};
            const TString stamp =
                record.mPrice == -1 ? TString() : TString::Format("gui/worldmap/stamp_%s.png", record.mCountry.CStr());
            tooltip->SetItem(blend->mName, GameText("best_price", TString::Format("%d", record.mPrice)),
                             "gui/main/bestprice.png", stamp);
            tooltip->SetOffset(20, 0);
            tooltip->MoveTo(kBottle.x, kBottle.y);
            tooltip->Resize(kTooltipWidth, kTooltipHeight);
        }
        // The blend's name is looked up first and the result then put into the "outline_wooden"
        // text, so the outline wraps the name the player reads.
        mBlendName = AddPanelText(GameText("outline_wooden", GameText(blend->mName)), kBlendNameText, 86, 130,
                                  "winery_blend_name");
    } else {
        if (TImage* bottle = AdoptChild(mInfoPanel, Picture(TTexture::Get(kNoBlendPicture, 0), kBottleScale,
                                                            kBottle.x, kBottle.y)))
            bottle->SetName("winery_bottle");
        mBlendName = AddPanelText(GameText("outline_wooden", GameText("noproduction")), kBlendNameText, 83, 130,
                                  "winery_blend_name");
    }
    // Without a known blend the number shown is 0, whatever quantity the lot holds.
    AddPanelText(TString::Format("%d", blend ? int(lot.mQuantity) : 0), {150, 70, kHAlignRight, kFont, 70, &kWhite},
                 744, 383, "winery_bottles_per_day");
    const int stars = blend ? lot.mKind.mClassification : 0;
    if (stars > 0) {
        // The row is always five characters of the stars font: class 3 gives "bbb" and 5 - 3 = 2
        // times "a", so "bbbaa". This relies on a class of at most 5; class 0 draws no row at all.
        AddPanelText(StrRepeat(stars, 'b') + StrRepeat(5 - stars, 'a'), {100, 20, kHAlignLeft, kStarsFont, 20, &kBlack},
                     149, 501, "winery_stars");
    }
}

void TWineryWindow::CreateLogoButton()
{
    mLogoButton = nullptr;
    auto* button = new TButton();
    TPlayerState* player = GetPlayerState();
    // Without a player, or without a logo of theirs, the sign shows the bare board and remains a
    // working button.
    const std::shared_ptr<TTexture> logo = player ? GetLogoTexture(*player) : nullptr;
    const std::shared_ptr<TTexture> board = TTexture::Get(kBillboardPicture, 0);
    // Each button state holds its own pictures, so board and logo are added three times. On
    // rollover the logo sits at -1 instead of 0, one pixel higher, while the board stays put.
    const struct {
        uint32_t layer;
        int top;
    } layers[] = {{TButton::kStateUp, 0}, {TButton::kStateRollover, -1}, {TButton::kStatePressed, 0}};
    // The board goes first, so that the logo hangs in front of it.
    for (const auto& layer : layers) {
        button->SelectLayer(layer.layer);
        AdoptChild(button, Picture(board, 1.0f, kBillboard.x, kBillboard.y));
        if (logo)
            AdoptChild(button, Picture(logo, kLogoScale, 0, layer.top));
    }
    // The loop ends on the pressed layer, so the up layer is selected again before the size is
    // taken and the button is shown.
    button->SelectLayer(TButton::kStateUp);
    button->FitToChildren();
    button->MoveTo(kLogo.x, kLogo.y);
    button->SetName("customlogo");
    button->SetSound(TButton::kRolloverSound, kLogoSound);
    mLogoButton = AdoptChild(mInfoPanel, button);
}

void TWineryWindow::ShowButtons()
{
    CreateLogoButton();
    // The script builds the buttons inside the fresh panel, so it must run before the lookups
    // below. As the panel is rebuilt each time, so are the buttons, and their visibility has to be
    // set anew.
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptFile(mInfoPanel, kButtonsScript);
    for (int game = kVineyardGame; game <= kCombiningGame; ++game) {
        auto* button = Below<TButton>(this, kGameButtons[game - 1]);
        // A button the script did not create is skipped together with its caption.
        if (!button)
            continue;
        // A screen without a winery offers nothing to play or hire.
        const bool shown = IsGameAvailable(game) && mWinery;
        SetShown(button, shown);
        SetShown(mInfoPanel->FindChild(TString(kGameButtons[game - 1]) + "_label", -1), shown);
    }
    // The blend chooser's script comes with the chooser itself: until then
    // the button would open nothing.
    if (auto* change = Below<TButton>(this, "change_blend"))
        if (!mWinery || !FileExists(kBlendChooserScript))
            SetShown(change, false);
    TPlayerState* player = GetPlayerState();
    // Checked at each rebuild. Clearing the flag afterwards makes the jingle and the dialog come
    // once; otherwise the next refresh would show them again.
    if (player && player->IsQuantityAwardPending()) {
        PlayJingle(TCarreer::kJingleAward);
        RunDialog("DisplayDialog{'scripts/grantquantityaward.lua'}");
        player->SetQuantityAwardPending(false);
    }
}

void TWineryWindow::ShowGrapeDisplay()
{
    // The script creates the grape name, image and production fields; they are filled only after
    // it has run, and one it leaves out is skipped.
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptFile(mInfoPanel, kGrapeDisplayScript);
    const TString grape = mWinery ? mWinery->GetGrapeVariety() : TString();
    if (auto* name = Below<TText>(this, "grape_name"))
        name->SetText(TString::Format("<outline color='ffffff' size='2'>%s</outline>", GameText(grape).CStr()));
    // The variety's name serves both as text key and as file name: "merlot" would show the text
    // for merlot and the picture grapes/merlot.
    if (auto* image = Below<TImage>(this, "grape_image"))
        image->SetTexture(TTexture::Get(TString::Format("grapes/%s", grape.CStr()), 0), 1.0f);
    if (auto* production = Below<TText>(this, "grape_production"))
        production->SetText(
            GameText("grapes_production", TString::Format("%d", mWinery ? mWinery->GetGrapesProduction() : 0)));
}

void TWineryWindow::Draw()
{
    if (!TRenderer::HasInstance())
        return;
    TRenderer* renderer = TRenderer::GetInstance();
    // The 2D pass is ended below only if this call began it, so a pass already open stays open for
    // its owner.
    const bool began = renderer->Begin2d();
    if (mInfoPanelShown) {
        const TDrawSpec neutral(TVec2(0, 0), 1.0f, 1.0f, 0);
        // The background comes first so that the highlight lies on top of it.
        mBackground->Render(neutral, -1);
        mHighlight->Render(neutral, -1);
    }
    if (began)
        renderer->End2d();
}

// The blend ------------------------------------------------------------------

void TWineryWindow::OpenBlendChooser()
{
    // The old pointer is overwritten, so no chooser may be open; OnMessage tests that before
    // calling.
    mBlendChooser = new TWindow();
    mBlendChooser->SetName("blend_chooser");
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptFile(mBlendChooser, kBlendChooserScript);
    // The chooser is filled by its script before it joins the window, and fitted to its contents
    // after. If it is refused, clearing the pointer lets a later press try again.
    if (AddChild(mBlendChooser, true)) {
        mBlendChooser->FitToChildren();
    } else {
        delete mBlendChooser;
        mBlendChooser = nullptr;
    }
}

void TWineryWindow::CloseBlendSelector()
{
    // A script may call this with no chooser open, and then nothing happens.
    if (!mBlendChooser)
        return;
    mBlendChooser->DeleteChildren();
    RemoveChild(mBlendChooser);
    delete mBlendChooser;
    mBlendChooser = nullptr;
}

int TWineryWindow::GetBlendInProduction()
{
    // The answer 0 covers both a winery without a blend and no winery at all.
    return mWinery ? mWinery->GetLot().mKind.mBlend : 0;
}

void TWineryWindow::SelectBlend(uint8_t blend)
{
    // The chooser closes first, even when ChangeBlend then finds that the blend is the same and
    // changes nothing.
    CloseBlendSelector();
    ChangeBlend(blend);
}

void TWineryWindow::ChangeBlend(uint8_t blend)
{
    if (!mWinery) {
        DebugLog("TWineryWindow: no winery to make blend %d", int(blend));
        return;
    }
    TWineLot& lot = mWinery->GetLot();
    // Choosing the current blend only brings up a dialog, so its class, quantity and stage stay as
    // they are. This also holds for choosing none when there is none.
    if (blend == lot.mKind.mBlend) {
        RunDialog("DisplayDialog{'scripts/ok.lua', body='sameblend', title='sameblend_title'}");
        return;
    }
    lot.mKind.mBlend = blend;
    if (blend != 0) {
        TPlayerState* player = GetPlayerState();
        // Class and quantity are remembered by scene and blend, as the selecting and combining
        // results saved them. A blend raised to class 2 and 120 bottles gets both back when the
        // player returns to it after making another.
        const ProductionSetting setting =
            player ? player->GetProductionSetting(Career() ? Career()->GetScene() : TString(), blend)
                   : ProductionSetting();
        lot.mKind.mClassification = uint8_t(setting.mQuality);
        lot.mQuantity = uint32_t(setting.mQuantity);
        // Stage 1 is what PressGameButton asks for before it offers selecting or combining.
        mWinery->SetStage(1);
    } else {
        // Stopping production clears the lot only; the settings saved with the player are not
        // touched, so the blend can be taken up again with its old values.
        lot.mKind.mClassification = 0;
        lot.mQuantity = 0;
        mWinery->SetStage(0);
    }
    RefreshWineryWindow();
    // Must follow the refresh, which has just removed the picture because the stage is 1. The
    // highlight is started again with the new picture, and only if the selecting game is
    // available.
    if (blend != 0 && IsGameAvailable(kSelectingGame)) {
        mHighlight->SetTexture(TAnimatedTexture::Get(kHighlightAnimation, kHighlightPicture, TString()));
        mHighlight->Play("DoAnim");
    }
    Send(kGameStockChanged);
}

// Awards ---------------------------------------------------------------------

void TWineryWindow::AwardQuality()
{
    TPlayerState* player = GetPlayerState();
    // Runs after every selecting result, so it usually ends here. Clearing the award at the end
    // keeps the next result from granting it a second time.
    if (!player || !player->IsQualityAwardPending())
        return;
    PlayJingle(TCarreer::kJingleEndMinigame);
    RunDialog("DisplayDialog{'scripts/grantqualityaward.lua'}");
    player->ClearQualityAward();
}

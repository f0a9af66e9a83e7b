// The country scene: its pictures, its buildings and the winery's purchase.
#include "career/TSceneWindow.h"

#include "career/TSceneBuilding.h"
#include "core/base/DebugLog.h"
#include "core/base/TMessage.h"
#include "core/scripthost/LuaBinding.h"
#include "core/sprites/TSprite.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"
#include "state/DataFile.h"
#include "state/GameMessages.h"
#include "state/GameText.h"
#include "state/TPlayerState.h"
#include "state/TWinery.h"
#include "state/settings/TSettings.h"

namespace {

constexpr int kSceneTop = 26;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

constexpr int kNameWidth = 190;
constexpr int kNameHeight = 40;
constexpr int kNameSize = 30;
constexpr const char* kNameFont = "fonts/cbox.mvec";
const TColor kNameInk(0.0f, 0.0f, 0.0f, 1.0f);

constexpr const char* kWineriesFile = "data/wineries.xml";
constexpr const char* kBuyScript = "scripts/buyWinery.lua";
constexpr const char* kCannotBuy = "DisplayDialog{'scripts/cantbuy.lua', title='nomoney_title'}";
// The number of wineries that earns the quantity award.
constexpr size_t kAwardWineries = 6;

// The element of the country in the wineries' data, null when there is none.
const TXmlNode* WineryElement(const TDataFile& data, const TString& scene)
{
    // The element belongs to the TDataFile, so callers keep that object alive for as long as they
    // use the result.
    const TXmlNode* element = data.GetTop() ? data.GetTop()->FindChild(scene) : nullptr;
    return element && IsDataElement(*element) ? element : nullptr;
}

bool IsCareerMode()
{
    return GetCurrentGameMode() == kCareerMode;
}

bool HasItem(const char* item)
{
    TPlayerState* player = GetPlayerState();
    return player && player->HasItem(item);
}

bool OwnsOrMayBuy(const TString& scene)
{
    // Without a player state this is false, so Build then leaves the winery out.
    TPlayerState* player = GetPlayerState();
    return player && (player->OwnsWinery(scene) || player->GetUnlockedWineries().count(scene) != 0);
}

}  // namespace

TWindow* TSceneWindow::Create()
{
    return new TSceneWindow();
}

// A child that AddChild refuses still belongs to the caller, so it is deleted here and its field
// set to null. Later code therefore tests mBackground and mNameText before using them. The frame
// and the name are children of the background, so they are made only when the background was
// added.
TSceneWindow::TSceneWindow() : TImage(true)
{
    MoveTo(0, kSceneTop);
    mBackground = new TImage(true);
    if (!AddChild(mBackground, true)) {
        delete mBackground;
        mBackground = nullptr;
    }
    if (mBackground) {
        auto* frame = new TImage(true);
        frame->SetTexture(TTexture::Get("scenes/nameframe", 0), 1.0f);
        frame->MoveTo(0, 0);
        if (!mBackground->AddChild(frame, true))
            delete frame;
        mNameText = new TText(false);
        mNameText->Setup(TString(), kNameWidth, kNameHeight, kHAlignCenter | kVAlignCenter, kNameFont, kNameSize,
                         &kNameInk);
        if (!mBackground->AddChild(mNameText, true)) {
            delete mNameText;
            mNameText = nullptr;
        }
    }
    // The scripts can call these three from now on, before Build has run or a price is known.
    // BuyWinery therefore checks its own conditions, and the destructor must unbind this object so
    // that no script reaches a deleted window.
    if (lua_State* L = MainScriptState()) {
        LuaBindMember(L, "buyWinery", this, &TSceneWindow::BuyWinery);
        LuaBindMember(L, "getOfferText", this, &TSceneWindow::GetOfferText);
        LuaBindMember(L, "getNomoneyText", this, &TSceneWindow::GetNomoneyText);
    }
}

// A newer scene may have bound the globals again: only this scene's
// bindings go.
TSceneWindow::~TSceneWindow()
{
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
}

// The scene name must be stored first, because AddBuilding builds the picture folder from it. The
// name also serves as the key for the texts, the winery data and the player's wineries.
void TSceneWindow::Build(const TString& scene)
{
    mSceneName = scene;
    Resize(kScreenWidth, kScreenHeight);
    const std::shared_ptr<TTexture> sky = TTexture::Get(TString("scenes/") + scene + "/bg_sky.jpg", 0);
    // Both halves share one texture and lie side by side, the first at x = 0 and the second at x =
    // 1024. OnTimer relies on this start, with mScroll at 0.
    for (int half = 0; half < 2; ++half) {
        mSky[half] = TSprite::Create(0, sky);
        mSky[half]->mDrawSpec.mMatrix.m[2][0] = half * kSkyWidth;
        mSky[half]->mDrawSpec.mMatrix.m[2][1] = 0.0f;
        mSky[half]->mDrawSpec.mFlags = kDrawSpecOrigin;
    }
    if (mBackground)
        mBackground->SetTexture(TTexture::Get(TString("scenes/") + scene + "/bg", 0), 1.0f);
    if (mNameText) {
        mNameText->SetText(GameText(scene));
        mNameText->SetZOrder(1);
    }
    // The winery needs both the player's right to it and an element in the data. The data file is
    // opened only when the first condition holds.
    if (OwnsOrMayBuy(scene)) {
        TDataFile wineries(kWineriesFile, "data");
        if (WineryElement(wineries, scene))
            AddBuilding(mWinery, "winery", "show_winery");
    }
    AddBuilding(mCellar, "cellar", "show_cellar");
    // The guild exists in career mode only, and the port is left out while the player holds
    // "lock_travel". BuildTooltips repeats these conditions for the hints, so the two must be
    // changed together.
    if (IsCareerMode())
        AddBuilding(mGuild, "guild", "show_guild");
    AddBuilding(mSupplier, "supplier", "show_supplier");
    if (!HasItem("lock_travel"))
        AddBuilding(mPort, "port", "show_worldmap");
    SetTimer(32, true, true, false);
}

// `building` selects the pictures and is what GetBuilding searches for, while `button` is the
// window name that OnMessage compares. The field is passed by reference and ends up null when the
// child is refused, which GetBuilding allows for.
void TSceneWindow::AddBuilding(TSceneBuilding*& field, const char* building, const char* button)
{
    auto* made = new TSceneBuilding();
    made->Setup({TString("scenes/") + mSceneName + "/", building});
    made->SetName(button);
    if (AddChild(made, true)) {
        field = made;
    } else {
        delete made;
        field = nullptr;
    }
}

TSceneBuilding* TSceneWindow::GetBuilding(const TString& name) const
{
    for (TSceneBuilding* building : {mWinery, mCellar, mGuild, mSupplier, mPort})
        if (building && building->GetBuildingName() == name)
            return building;
    return nullptr;
}

void TSceneWindow::DeleteNamed(TWindow* root, const char* name)
{
    TWindow* window = root ? root->FindChild(name, -1) : nullptr;
    // The root itself is never deleted, even if the search returns it. The window is detached
    // before the delete so that its parent keeps no dangling pointer.
    if (!window || window == root)
        return;
    if (TWindow* parent = window->GetParent())
        parent->RemoveChild(window);
    delete window;
}

// The script runs first because it makes the hints that the steps below take away again. It needs
// mSceneName, so Build must have been called before.
void TSceneWindow::BuildTooltips()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptFile(mBackground, TString("scripts/scenewindows/") + mSceneName + ".lua");
    if (!IsCareerMode()) {
        DeleteNamed(mBackground, "guild_tooltip");
        DeleteNamed(mBackground, "guild");
    }
    TPlayerState* player = GetPlayerState();
    // A hint goes when the winery is neither owned nor unlocked, the reverse of the test in
    // OwnsOrMayBuy. Without a player state nothing is removed here.
    if (player && !player->OwnsSceneWinery() && player->GetUnlockedWineries().count(mSceneName) == 0) {
        DeleteNamed(mBackground, "winery_tooltip");
        DeleteNamed(this, "winery");
    }
    if (HasItem("lock_travel")) {
        DeleteNamed(mBackground, "port_tooltip");
        DeleteNamed(this, "port");
    }
}

float TSceneWindow::GetSkyX(int half) const
{
    return mSky[half] ? mSky[half]->mDrawSpec.mMatrix.m[2][0] : 0.0f;
}

// With a step of 0.125 the halves need 8192 ticks, about 262 seconds, to move 1024 pixels. The
// first is then at -1024 and the second at 0, so the next tick puts the first at 1024 and restarts
// the count without moving anything. A cycle later the roles are swapped.
bool TSceneWindow::OnTimer()
{
    if (!mSky[0] || !mSky[1])
        return true;
    float& first = mSky[0]->mDrawSpec.mMatrix.m[2][0];
    float& second = mSky[1]->mDrawSpec.mMatrix.m[2][0];
    // The exact comparison works because multiples of 0.125 up to 1024 are represented exactly in
    // a float. A step that does not add up to exactly 1024 would never meet this test, and the sky
    // would drift out of view.
    if (mScroll == kSkyWidth) {
        // The half that went off the left edge goes round behind the other.
        (second == 0.0f ? first : second) = kSkyWidth;
        mScroll = 0.0f;
    } else {
        mScroll += mScrollStep;
        first -= mScrollStep;
        second -= mScrollStep;
    }
    return true;
}

void TSceneWindow::Draw()
{
    TImage::Draw();
    if (!mSky[0] || !mSky[1] || !TRenderer::HasInstance())
        return;
    TRenderer* renderer = TRenderer::GetInstance();
    // Begin2d tells whether this call opened the 2D block. Only then may it be closed here, or a
    // block opened further out would end too early.
    const bool began = renderer->Begin2d();
    const TDrawSpec identity(TVec2(0, 0), 1.0f, 1.0f, 0);
    mSky[0]->Render(identity, -1);
    mSky[1]->Render(identity, -1);
    if (began)
        renderer->End2d();
}

bool TSceneWindow::OnMessage(TMessage* message)
{
    const TString& name = message->mName;
    // The winery is handled apart from the table because its click has to choose between opening
    // the screen and making an offer. The other buttons map straight to one game message, and an
    // unknown name returns false.
    if (name == "show_winery") {
        ClickWinery();
        return true;
    }
    const struct {
        const char* button;
        int message;
    } screens[] = {
        {"show_cellar", kGameOpenCellar},
        {"show_guild", kGameOpenGuild},
        {"show_supplier", kGameOpenSupplier},
        {"show_worldmap", kGameOpenWorldMap},
    };
    for (const auto& screen : screens) {
        if (name == screen.button) {
            SendGameMessage(this, screen.message);
            return true;
        }
    }
    return false;
}

// An owned winery opens at once. Otherwise the price is read into mPrice before a script runs,
// since the offer and refusal texts and BuyWinery all take it from there.
void TSceneWindow::ClickWinery()
{
    TPlayerState* player = GetPlayerState();
    if (player && player->FindWinery(mSceneName)) {
        SendGameMessage(this, kGameOpenWinery);
        return;
    }
    TWindowManager* manager = TWindowManager::GetInstance();
    TDataFile wineries(kWineriesFile, "data");
    const TXmlNode* element = WineryElement(wineries, mSceneName);
    if (element) {
        mPrice = element->GetAttribute("wineryprice").ToInt();
        mPriceRead = true;
    }
    // The element is part of the condition because without it mPrice may still be 0, which any
    // player with no debt could pay. With a price of 5000, a player with 5000 gets the offer and
    // one with 4999 the refusal.
    const bool affordable = element && player && player->GetMoney() >= mPrice;
    if (!manager)
        return;
    if (affordable)
        manager->RunScriptFile(this, kBuyScript);
    else
        manager->RunScriptString(this, kCannotBuy);
}

// Only what the offer said can be bought: a winery the player does not own
// yet, at the price read for this scene, with the money for it.
void TSceneWindow::BuyWinery()
{
    // The script decides when this is called, so ownership, price and money are tested again
    // instead of relying on ClickWinery. Each failed test logs and returns before anything has
    // changed.
    TPlayerState* player = GetPlayerState();
    if (!player) {
        DebugLog("buyWinery: no player");
        return;
    }
    if (player->OwnsWinery(mSceneName)) {
        DebugLog("buyWinery: the winery of %s is owned already; nothing is bought", mSceneName.CStr());
        return;
    }
    // Without this test the initial price of 0 would pass the money test below and the winery
    // would be free.
    if (!mPriceRead) {
        DebugLog("buyWinery: no price was read for %s; nothing is bought", mSceneName.CStr());
        return;
    }
    if (player->GetMoney() < mPrice) {
        DebugLog("buyWinery: %d is short of the price %d of %s; nothing is bought", player->GetMoney(), mPrice,
                 mSceneName.CStr());
        return;
    }
    auto* winery = new TWinery();
    winery->SetLot(TWineLot());
    winery->SetGrapesProduction(0);
    winery->SetStage(0);
    player->LoadWineryDefinition(mSceneName, winery);
    // The comparison is for equality and comes after the new winery is loaded, so the award is
    // raised when the count is exactly six and not again at seven.
    if (player->GetWineries().size() == kAwardWineries)
        player->SetQuantityAwardPending(true);
    // The money was found to be at least mPrice above, so this cannot take it below zero. The
    // messages follow last, so whatever they redraw finds the winery and the new balance in place.
    player->AddMoney(-mPrice);
    SendGameMessage(this, kGeneric, "drawWineriesTab");
    SendGameMessage(this, kGameOpenWinery);
}

TString TSceneWindow::GetOfferText()
{
    // The price is the one read by the last ClickWinery, or 0 when none has been read.
    return GameText("winery_buy", TString::Format("%d", mPrice));
}

TString TSceneWindow::GetNomoneyText()
{
    return GameText("winery_nomoney", TString::Format("%d", mPrice));
}

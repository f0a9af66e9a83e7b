// The blend chooser's carousel.
#include "production/TBlendSelector.h"

#include "career/TCarreer.h"
#include "career/TCarreerGUI.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/LuaLiteral.h"
#include "core/sprites/End2dIfBegun.h"
#include "core/windows/TButton.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "core/windows/TWindowStyle.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "production/BlendWindows.h"
#include "state/BlendCatalog.h"
#include "state/CatalogImages.h"
#include "state/CustomLogo.h"
#include "state/GameText.h"
#include "state/TPlayerState.h"

namespace {

// A bottle in a hidden place is fully transparent, so its slot can be given another blend there
// without the change being seen.
constexpr float kHiddenAlpha = 0.0f;
constexpr float kHiddenScale = 0.25f;

float Lerp(float from, float to, float t)
{
    return from + (to - from) * t;
}

// The empty static set gives the returned reference something lasting to refer to when there is no
// player.
const std::set<uint8_t>& KnownBlends()
{
    static const std::set<uint8_t> none;
    const TPlayerState* player = GetPlayerState();
    return player ? player->GetKnownBlends() : none;
}

// The player's logo on the bottle's label, as the production screen shows
// it: a child of the bottle's sprite, centred where the label leaves room.
void AddLabelLogo(const TSpriteRef& bottle, const TString& blend)
{
    TPlayerState* player = GetPlayerState();
    const std::shared_ptr<TTexture>& picture = bottle->GetTexture();
    // FindLabelPlace fills these with the logo's top left corner, measured from the picture's.
    // With a picture 100 wide, a logo drawn 40 wide and x = 30, the offset is 30 + 20 - 50 = 0, so
    // the logo stands in the middle.
    int x = 0, y = 0;
    if (!player || !picture || blend == kUnlabelledBlend || !FindLabelPlace(blend, &x, &y))
        return;
    std::shared_ptr<TTexture> logo = GetLogoTexture(*player);
    if (!logo)
        return;
    // Sprites stand on their centres: the logo's from the bottle's.
    const TVec2 offset(float(x) + float(logo->GetWidth()) * kLabelLogoScale / 2 - float(picture->GetWidth()) / 2,
                       float(y) + float(logo->GetHeight()) * kLabelLogoScale / 2 - float(picture->GetHeight()) / 2);
    TSpriteRef sprite = TSprite::Create(0, logo);
    sprite->mDrawSpec = TDrawSpec(offset, 1.0f, kLabelLogoScale, 0);
    bottle->AddChild(sprite);
}

}  // namespace

// The identifier is stored even when there is no sprite, because the turning and the scripts read
// it from here.
void BlendSlot::SetBlend(uint8_t id)
{
    mBlend = id;
    const TBlend* blend = GetBlend(id);
    const TString picture = blend ? TString("bottles/") + blend->mName : TString(TBlendSelector::kNoBlendPicture);
    if (!mSprite)
        return;
    mSprite->SetTexture(TTexture::Get(picture, 0));
    // The logo hangs on the sprite as a child, so the last blend's logo would stay on the new
    // bottle if it were not removed.
    mSprite->RemoveAllChildren();
    if (blend)
        AddLabelLogo(mSprite, blend->mName);
}

void BlendSlot::Place(const CarouselPosition& position)
{
    if (!mSprite)
        return;
    // A whole draw spec is built to get its matrix, but only matrix and alpha are copied; the
    // sprite's other drawing settings stay as they are.
    const TDrawSpec placed(position.mPosition, position.mAlpha, position.mScale, 0);
    mSprite->mDrawSpec.mMatrix = placed.mMatrix;
    mSprite->mDrawSpec.mAlpha = placed.mAlpha;
}

TWindow* TBlendSelector::Create()
{
    return new TBlendSelector();
}

TBlendSelector::TBlendSelector()
{
    // The root has no picture of its own. It gathers the four bottles so that Draw can render them
    // in one call.
    mRoot = TSprite::Create(0, nullptr);
    mPaperSound = TSound::Get(kPaperSound, false, 0);
    for (BlendSlot& slot : mSlots) {
        slot.mSprite = TSprite::Create(0, nullptr);
        mRoot->AddChild(slot.mSprite);
    }
    // The bottles carry the player's logo: it is drawn now if it never was.
    if (TPlayerState* player = GetPlayerState())
        GetLogoTexture(*player);
    // These bindings hold this object's address, so the destructor has to unbind them before the
    // window is gone.
    if (lua_State* L = MainScriptState()) {
        LuaBindMember(L, "NextBlend", this, &TBlendSelector::NextBlend);
        LuaBindMember(L, "PrevBlend", this, &TBlendSelector::PrevBlend);
        LuaBindMember(L, "getViewingBlend", this, &TBlendSelector::GetViewingBlend);
    }
    // The current tab must be read before the switch to "blends", or the destructor would have
    // nothing else to go back to.
    if (TCarreer* career = TCarreer::GetInstance()) {
        mSavedTab = career->GetTab();
        career->SetTab("blends");
        if (TCarreerGUI* hud = career->GetGUI())
            hud->SetTabsBlocked(true);
    }
}

TBlendSelector::~TBlendSelector()
{
    if (mPaperSound)
        mPaperSound->Stop();
    for (BlendSlot& slot : mSlots) {
        slot.mBlend = 0;
        slot.mSprite.reset();
    }
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
    if (TCarreer* career = TCarreer::GetInstance()) {
        career->SetTab(mSavedTab);
        if (TCarreerGUI* hud = career->GetGUI())
            hud->SetTabsBlocked(false);
    }
}

void TBlendSelector::Init(TWindowStyle& style)
{
    TWindow::Init(style);
    // With a centre of 400 and a separation of 150, the previous bottle stands at 250, the next at
    // 550 and the hidden places at 100 and 700. PostInit places bottles from these positions, so
    // Init has to come first.
    const TVec2 centre(float(style.GetNumber("center_blend_x", 0)), float(style.GetNumber("center_blend_y", 0)));
    const TVec2 separation(float(style.GetNumber("blend_separation_x", 0)),
                           float(style.GetNumber("blend_separation_y", 0)));
    mPositions[kCentre] = {centre, float(style.GetNumber("center_blend_alpha", 1.0)),
                           float(style.GetNumber("center_blend_scale", 1.0))};
    mPositions[kPrevious] = {centre - separation, float(style.GetNumber("prev_blend_alpha", 1.0)),
                             float(style.GetNumber("prev_blend_scale", 0.5))};
    mPositions[kNext] = {centre + separation, float(style.GetNumber("next_blend_alpha", 1.0)),
                         float(style.GetNumber("next_blend_scale", 0.5))};
    mPositions[kHiddenPrevious] = {centre - separation * 2.0f, kHiddenAlpha, kHiddenScale};
    mPositions[kHiddenNext] = {centre + separation * 2.0f, kHiddenAlpha, kHiddenScale};
    mSlideFactor = float(style.GetNumber("slide_factor", kDefaultSlideFactor));
    mSlideTolerance = float(style.GetNumber("slide_tolerance", kDefaultSlideTolerance));
    mInitialBlend = uint8_t(style.GetInt("initial_blend", 0));
}

void TBlendSelector::PostInit(TWindowStyle& style)
{
    TWindow::PostInit(style);
    mTitle = FindPart<TText>(this, "blend_title");
    mSelectButton = FindPart<TButton>(this, "select_blend");
    mKeepButton = FindPart<TButton>(this, "keep_blend");
    mRegionWarning = FindPart<TText>(this, "region_warning");
    // Both buttons start hidden because RefreshViewedBlend, reached through ArrangeAround, shows
    // the one that applies but hides neither.
    SetPartShown(mSelectButton, false);
    SetPartShown(mKeepButton, false);
    ArrangeAround(mInitialBlend);
}

// With 3, 7 and 9 known, 3 leads to 7, 9 to 0 and 0 to 3. An unknown 5 also leads to 3.
uint8_t TBlendSelector::NextKnownBlend(const std::set<uint8_t>& known, uint8_t id)
{
    if (known.empty())
        return 0;
    if (known.count(id) == 0)
        return *known.begin();
    auto after = known.upper_bound(id);
    return after == known.end() ? 0 : *after;
}

// The mirror of NextKnownBlend: with 3, 7 and 9 known, 9 leads to 7, 3 to 0, and both 0 and an
// unknown 5 lead to 9.
uint8_t TBlendSelector::PrevKnownBlend(const std::set<uint8_t>& known, uint8_t id)
{
    if (known.empty())
        return 0;
    if (known.count(id) == 0)
        return *known.rbegin();
    auto at = known.find(id);
    return at == known.begin() ? 0 : *std::prev(at);
}

// Fills three slots around mCurrent without a slide. The fourth, SlotAt(2), is left alone: the
// first turn in either direction gives it a blend before bringing it in.
void TBlendSelector::ArrangeAround(uint8_t id)
{
    BlendSlot& previous = mSlots[size_t(SlotAt(-1))];
    previous.SetBlend(PrevKnownBlend(KnownBlends(), id));
    previous.Place(mPositions[kPrevious]);
    BlendSlot& current = mSlots[size_t(mCurrent)];
    current.SetBlend(id);
    current.Place(mPositions[kCentre]);
    BlendSlot& next = mSlots[size_t(SlotAt(1))];
    next.SetBlend(NextKnownBlend(KnownBlends(), id));
    next.Place(mPositions[kNext]);
    RefreshViewedBlend();
}

// RefreshViewedBlend only adds to what is shown, so whatever belonged to the last blend has to be
// cleared before each turn.
void TBlendSelector::ClearChoice()
{
    SetPartShown(mSelectButton, false);
    SetPartShown(mKeepButton, false);
    if (mRegionWarning)
        mRegionWarning->SetText(TString());
    if (mTitle)
        mTitle->SetText(TString());
}

// The sign of the progress is the direction, 1 forward and -1 backward, and its size is the share
// of the way still to go.
void TBlendSelector::StartTurn(float progress)
{
    mProgress = progress;
    SetTimer(kStepMs, true, true, false);
}

void TBlendSelector::NextBlend()
{
    // Any progress other than 0 means a turn is running; a call made then is dropped, not queued.
    if (mProgress != 0.0f)
        return;
    ClearChoice();
    // The centre changes hands before the slide, so GetViewingBlend already reports the arriving
    // blend. From slot 0 the current becomes 1 and the incoming one 2, which was the hidden fourth
    // bottle.
    mCurrent = SlotAt(1);
    BlendSlot& incoming = mSlots[size_t(SlotAt(1))];
    incoming.SetBlend(NextKnownBlend(KnownBlends(), mSlots[size_t(mCurrent)].mBlend));
    incoming.Place(mPositions[kHiddenNext]);
    StartTurn(1.0f);
}

void TBlendSelector::PrevBlend()
{
    if (mProgress != 0.0f)
        return;
    ClearChoice();
    // From slot 0 the current becomes 3 and the incoming one again 2, so both directions reuse the
    // same hidden bottle.
    mCurrent = SlotAt(-1);
    BlendSlot& incoming = mSlots[size_t(SlotAt(-1))];
    incoming.SetBlend(PrevKnownBlend(KnownBlends(), mSlots[size_t(mCurrent)].mBlend));
    incoming.Place(mPositions[kHiddenPrevious]);
    StartTurn(-1.0f);
}

bool TBlendSelector::OnTimer()
{
    // Each step leaves the same fraction of the remaining way, so the slide starts fast and slows
    // down. With the defaults 0.8 and 0.02 it ends on step 18, where 0.018 is left, after about
    // 0.6 seconds. The factor has to lie between 0 and 1 for the turn to run its course.
    mProgress *= mSlideFactor;
    bool ended = false;
    float t = 0.0f;
    // Each slot moves from one place to the next: forward, every bottle one
    // place towards the previous side; backward, towards the next side.
    struct Move {
        int slot;
        Place from;
        Place to;
    };
    std::array<Move, 4> moves;
    if (mProgress > 0.0f) {
        // Setting the rest to exactly 0 makes t exactly 1, so the bottles land on their places,
        // and it also lets the next turn begin.
        if (mProgress < mSlideTolerance) {
            mProgress = 0.0f;
            ended = true;
        }
        t = 1.0f - mProgress;
        // The slots are counted from the new mCurrent, which is why the current one comes from
        // kNext. SlotAt(2) is the former previous bottle on its way out.
        moves = {Move{SlotAt(1), kHiddenNext, kNext}, Move{mCurrent, kNext, kCentre},
                 Move{SlotAt(-1), kCentre, kPrevious}, Move{SlotAt(2), kPrevious, kHiddenPrevious}};
    } else {
        if (mProgress > -mSlideTolerance) {
            mProgress = 0.0f;
            ended = true;
        }
        t = 1.0f + mProgress;
        moves = {Move{SlotAt(-1), kHiddenPrevious, kPrevious}, Move{mCurrent, kPrevious, kCentre},
                 Move{SlotAt(1), kCentre, kNext}, Move{SlotAt(2), kNext, kHiddenNext}};
    }
    for (const Move& move : moves) {
        const CarouselPosition& from = mPositions[size_t(move.from)];
        const CarouselPosition& to = mPositions[size_t(move.to)];
        CarouselPosition at;
        at.mAlpha = Lerp(from.mAlpha, to.mAlpha, t);
        at.mScale = Lerp(from.mScale, to.mScale, t);
        at.mPosition = TVec2(Lerp(from.mPosition.x, to.mPosition.x, t), Lerp(from.mPosition.y, to.mPosition.y, t));
        mSlots[size_t(move.slot)].Place(at);
    }
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
    // The title, buttons and book wait for the last step, so they do not flicker through a turn.
    if (!ended)
        return true;
    RefreshViewedBlend();
    return false;
}

void TBlendSelector::RefreshViewedBlend()
{
    // For the no-blend place the identifier is 0 and the lookup gives null, which the title and
    // the region test below both rely on.
    const uint8_t id = mSlots[size_t(mCurrent)].mBlend;
    const TBlend* blend = GetBlend(id);
    if (mTitle) {
        TString title;
        TString keepBookOn;
        // The book follows the carousel. The name comes from a data file,
        // which a user folder may replace: it goes in as a quoted literal.
        if (blend) {
            title = GameText(blend->mName);
            keepBookOn = TString("showBlendInfo(") + LuaQuoted(blend->mName) + ");";
        } else {
            title = GameText("choose_noproduction");
            keepBookOn = "showBlendsList();";
        }
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->RunScriptString(this, keepBookOn);
        mTitle->SetText(GameText("outline_black", title));
    }
    // The blend the chooser opened with offers "keep" and returns before the region test, so it
    // gets no warning even where the region would bar it.
    if (id == mInitialBlend) {
        SetPartShown(mKeepButton, true);
        return;
    }
    TCarreer* career = TCarreer::GetInstance();
    const TString scene = career ? career->GetScene() : TString();
    // An empty region set means the blend may be made anywhere. Otherwise the current scene must
    // be among the regions, or the warning takes the place of the select button.
    if (blend && !blend->mRegions.empty() && blend->mRegions.count(scene) == 0) {
        ShowRegionWarning(*blend);
        return;
    }
    SetPartShown(mSelectButton, true);
}

void TBlendSelector::ShowRegionWarning(const TBlend& blend)
{
    if (!mRegionWarning)
        return;
    mRegionWarning->SetText(GameText("restricted_production", JoinRegionNames(blend.mRegions, GameText("and"))));
}

void TBlendSelector::Draw()
{
    if (!mRoot || !TRenderer::HasInstance())
        return;
    // The block is a named local so that it lasts until after the render call. The root is drawn
    // at the origin, unscaled, so the slots' positions count directly in the window's frame.
    End2dIfBegun block(TRenderer::GetInstance()->Begin2d());
    mRoot->Render(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1);
}

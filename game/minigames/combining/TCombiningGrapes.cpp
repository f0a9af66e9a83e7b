/*
 * Runs the window of the pressing game around a TCombiningBoard, which does the actual playing.
 * Setup builds the board, the panels, the clock and the sounds; MiniGameStart sets the sound
 * going, and Tick then steps the board. The TCombiningHost methods are the board's way back:
 * through them it can move the clock, refresh the bottle count, show a bonus and open the summary.
 * The count lives in mWineLot.mQuantity, which the summary and GetResult read and quitting
 * overwrites. The summary's button and quitting both end the game with the same message.
 */
#include "minigames/combining/TCombiningGrapes.h"

#include "career/QueueFunction.h"
#include "career/TCarreer.h"
#include "core/animation/TAnimatedSprite.h"
#include "core/animation/TAnimatedTexture.h"
#include "core/base/DebugLog.h"
#include "core/base/TMessage.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"
#include "core/sprites/End2dIfBegun.h"
#include "core/sprites/TTextSprite.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TLayeredWindow.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "minigames/TClockDial.h"
#include "platform/app/TPlatform.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "shell/widgets/TShadowedButton.h"
#include "state/BlendCatalog.h"
#include "state/CatalogImages.h"
#include "state/GameMessages.h"
#include "state/GameText.h"
#include "state/GrapeCatalog.h"
#include "state/TMusicPlayer.h"
#include "state/TPlayerState.h"

#include <cmath>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr const char* kFont = "fonts/cbox.mvec";
constexpr const char* kClick = "audio/sfx/buttons/default_click.ogg";
constexpr int kEscape = 27;
// One tick of the dial as a share of the whole play time, so a full round has 120 ticks.
constexpr float kClockStep = 1.0f / 120.0f;
const TColor kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const TColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const TColor kBlendGreen{0.05f, 0.16f, 0.08f, 1.0f};
const TColor kScoreGreen{0.26f, 0.47f, 0.32f, 1.0f};
const TColor kBonusRed{0.717f, 0.105f, 0.094f, 1.0f};
const TColor kBonusRose{0.831f, 0.498f, 0.470f, 1.0f};

// The flags are assigned rather than added to, so the origin flag is the only one the sprite
// keeps.
TSpriteRef Corner(const char* picture)
{
    TSpriteRef sprite = TSprite::Create(0, TTexture::Get(picture, 0));
    sprite->mDrawSpec.mFlags = kDrawSpecOrigin;
    return sprite;
}

// The new image has no owner yet: it must go to Attach, which either hands it to a parent or
// deletes it.
TImage* NewImage(const TString& picture, float scale = 1.0f)
{
    auto* image = new TImage(true);
    image->SetTexture(TTexture::Get(picture, 0), scale);
    return image;
}

// A tilt of about 9.8 degrees, which text sprites take from their matrix.
void Tilt(const std::shared_ptr<TTextSprite>& sprite, float x, float y)
{
    // Only the two off-diagonal terms and the translation row are written; the diagonal keeps the
    // values the sprite was created with.
    TMat3& m = sprite->mDrawSpec.mMatrix;
    m.m[0][1] = -0.1710f;
    m.m[1][0] = 0.1711f;
    m.m[2][0] = x;
    m.m[2][1] = y;
}

}  // namespace

// The new window has no board, clock or panels yet; Setup makes them once the wine lot is known.
TWindow* TCombiningGrapes::Create()
{
    return new TCombiningGrapes();
}

// The size is fixed here, ahead of Setup, because Setup centres the board by GetWidth and
// GetHeight.
TCombiningGrapes::TCombiningGrapes() : mSoundFolder("audio/sfx/minigame_combining/")
{
    mFinishSound = TSound::Get(mSoundFolder + "finish.ogg", false, 0);
    Resize(kWidth, kHeight);
    if (lua_State* L = MainScriptState()) {
        // The name is global to the main script state, so an earlier binding is dropped before
        // this window's member takes it.
        LuaUnbind(L, "QuitToWinery");
        LuaBindMember(L, "QuitToWinery", this, &TCombiningGrapes::QuitToWinery);
    }
}

TCombiningGrapes::~TCombiningGrapes()
{
    // The board holds this window as its host, so it goes first, while the members it could call
    // back into still stand.
    mBoard.reset();
    mClock.reset();
    if (mFinishSound)
        mFinishSound->Stop();
    if (mMotorLoop)
        mMotorLoop->Stop();
    if (mBonusAnim)
        mBonusAnim->Die();
    // A tutorial cut short by quitting leaves its coroutine here.
    delete mTutorialScript;
    mTutorialScript = nullptr;
}

// Set-up ---------------------------------------------------------------------

bool TCombiningGrapes::Attach(TWindow* parent, TWindow* child, int x, int y)
{
    // Accepts null, so a picture that could not be made may be passed straight in; the answer is
    // then simply false.
    if (!child)
        return false;
    child->MoveTo(x, y);
    // On success the parent holds the child; on refusal the child is deleted here. After a false
    // answer the caller's pointer is dead, which is why callers set their members to null.
    if (!parent->AddChild(child, true)) {
        delete child;
        return false;
    }
    return true;
}

// Returns null when the parent refuses the label, because Attach has deleted it by then.
TText* TCombiningGrapes::AddText(TWindow* parent, const TString& text, int x, int y, int width, int height, int flags,
                                 int size, const TColor& colour)
{
    auto* label = new TText(true);
    label->Setup(text, width, height, flags, kFont, size, &colour);
    return Attach(parent, label, x, y) ? label : nullptr;
}

// The order matters: the kind, the recipe count and the blend name are set first, since the board,
// the pattern panel and the bottle picture are all built from them.
void TCombiningGrapes::Setup(const TWineLot& lot, bool tutorial)
{
    mWineLot.mKind = lot.mKind;
    // The lot's own quantity is not taken over: this field counts the bottles made in this game,
    // from zero.
    mWineLot.mQuantity = 0;
    const TBlend* blend = GetBlend(lot.mKind.mBlend);
    // An unknown blend still gives the board a valid pointer, with a count of 0. The array is
    // static, so the pointer stays good after Setup returns.
    static const uint8_t kNoRecipe[1] = {0};
    mRecipeCount = blend ? int(blend->mRecipe.size()) : 0;
    mBlendName = blend ? blend->mName : TString();
    mBoard = std::make_unique<TCombiningBoard>(mRecipeCount, blend ? blend->mRecipe.data() : kNoRecipe, this, tutorial,
                                               mBlendName);
    mBackground = Corner("minigame3/background.png");

    mPatternPanel = BuildPatternPanel();
    if (!Attach(this, mPatternPanel, -10, -5))
        mPatternPanel = nullptr;

    mProductionMeter = NewImage("minigame3/production_meter.png");
    // The texts and the bottle are added only when the meter has found its place; otherwise the
    // meter is already deleted and mBottleLabel stays null, which UpdateBottleLabel allows for.
    if (!Attach(this, mProductionMeter, 730, 215)) {
        mProductionMeter = nullptr;
    } else {
        AddText(mProductionMeter, GameText("outline_wooden", GameText("winery_production")), 0, 0,
                mProductionMeter->GetWidth(), 56, kHAlignCenter | kVAlignCenter, 26, kBlack);
        // The bottle beside the count, both on the sign's parchment.
        Attach(mProductionMeter, CreateBottleImage(0.3f, mBlendName), 24, 74);
        mBottleLabel = AddText(mProductionMeter, TString(), 72, 104, 176, 56, kHAlignCenter | kVAlignCenter, 24,
                               kBlack);
        UpdateBottleLabel();
    }

    // The middle of the window, (512, 384) at the size set by the constructor.
    mBoard->SetPosition(float(GetWidth() / 2), float(GetHeight() / 2));
    if (TModalWindow* modal = GetModal())
        modal->SetFocusWindow(this);

    mClock = std::make_unique<TClockDial>();
    mClock->Load();
    mClock->SetPosition(786, 67);
    mClockBack = Corner("minigame3/clock_back.png");
    BuildPauseButton();
    BuildBonus();
    // The music is only fetched here. PlayMusic starts it: at once in a normal game, but not from
    // MiniGameStart in a tutorial.
    mMusic = TSound::Get("audio/music/bg_combining.ogg", false, kMusicGroup);
    mMotorLoop = TSound::Get(mSoundFolder + "motor_loop.ogg", false, 0);
}

// Stars are laid from right to left, 28 apart. With firstX 160 and a classification of 3, the
// blank ones stand at 160 and 132 and the full ones at 104, 76 and 48.
TWindow* TCombiningGrapes::BuildStars(int firstX, int y)
{
    auto* stars = new TWindow();
    const int classification = mWineLot.mKind.mClassification;
    for (int place = 0; place < 5; ++place) {
        // Places from the right: the last (5 - classification) are blank.
        const bool blank = place < 5 - classification;
        Attach(stars, NewImage(blank ? "minigame3/blank_star.png" : "minigame3/full_star.png"), firstX - 28 * place, y);
    }
    stars->FitToChildren();
    return stars;
}

TImage* TCombiningGrapes::BuildPatternPanel()
{
    TImage* panel = NewImage("minigame3/blend_pattern_blank.png");
    const TBlend* blend = GetBlend(mWineLot.mKind.mBlend);
    const int n = mRecipeCount;
    // The offset keeps the row centred for each recipe size. Three grapes step by 90 from 65 (65,
    // 155, 245), four by 68 from 53 (53 to 257) and five by 54 from 47 (47 to 263): the left edges
    // average 155 each time.
    const int offset = n == 3 ? 65 : n == 4 ? 53 : n == 5 ? 47 : 0;
    // With an unknown blend n is 0, so the body, which reads the blend and divides by n, is not
    // entered. An unknown grape leaves its place in the row empty.
    for (int i = 0; i < n; ++i) {
        const GrapeKind* grape = GetGrapeKind(blend->mRecipe[size_t(i)]);
        if (grape)
            Attach(panel, NewImage(grape->mImageFile), i * (272 / n) + offset, 177);
    }
    if (mWineLot.mKind.mClassification > 0)
        Attach(panel, BuildStars(160, 10), 60, 90);
    mBlendNameLabel = AddText(panel, GameText(mBlendName), 0, 60, 365, 50, kHAlignCenter, 28, kBlendGreen);
    return panel;
}

void TCombiningGrapes::BuildPauseButton()
{
    auto* button = new TButton();
    // OnMessage recognises the button by this name.
    button->SetName("close");
    button->SetSound(TButton::kClickSound, kClick);
    button->SelectLayer(0);
    Attach(button, NewImage("minigame3/button_exit.png"), 0, 0);
    // Layers 1 and 2 show the same picture 1% larger; the shift by one pixel up and left spreads
    // the growth to both sides.
    for (uint32_t layer : {2u, 1u}) {
        button->SelectLayer(layer);
        Attach(button, NewImage("minigame3/button_exit.png", 1.01f), -1, -1);
    }
    // The button must take its size from the pictures before the caption is added, since the
    // caption's box is the button's width and height. Selecting all layers lets one caption serve
    // the three of them.
    button->FitToChildren();
    button->SelectLayer(kAllLayers);
    AddText(button, GameText("outline_darkmusk", GameText("pause")), 0, 0, button->GetWidth(), button->GetHeight(),
            kHAlignCenter | kVAlignCenter, 25, kWhite);
    mPauseButton = Attach(this, button, 924, 10) ? button : nullptr;
}

void TCombiningGrapes::BuildBonus()
{
    mBonusAnim = TAnimatedSprite::Create(0);
    mBonusAnim->SetTexture(TAnimatedTexture::Get("minigame3/prodbonusanim.xml", "minigame3/prodbonusanim", TString()));
    // The animation runs on the modal window's clock when there is one, instead of its default.
    if (TModalWindow* modal = GetModal())
        mBonusAnim->SetClock(&modal->GetClock());
    mBonusAnim->mDrawSpec.mMatrix.m[2][0] = 920;
    mBonusAnim->mDrawSpec.mMatrix.m[2][1] = 550;
    // Starts fully transparent; ShowBonus later plays the animation that brings it in.
    if (TScript* script = mBonusAnim->GetLuaScript())
        script->DoLuaString("setAlpha(0);");
    mBonusLabel = TTextSprite::Create(200, 65, kHAlignCenter | kVAlignCenter, kFont, 20, kBonusRed, 0);
    mBonusLabel->SetText(GameText("combining_prodbonus"));
    mBonusLabel->SetLineSpacing(-10);
    Tilt(mBonusLabel, 9, 55);
    // Label and number are children of the animation, so they move with it and Draw has to render
    // only the parent.
    mBonusAnim->AddChild(mBonusLabel);
    mBonusValue = TTextSprite::Create(200, 145, kHAlignCenter | kVAlignCenter, kFont, 80, kBonusRose, 0);
    Tilt(mBonusValue, 16, -16);
    mBonusAnim->AddChild(mBonusValue);
}

// Play -----------------------------------------------------------------------

void TCombiningGrapes::MiniGameStart()
{
    if (TPlayerState* player = GetPlayerState())
        player->GetMusicPlayer().SetPaused(true);
    if (mMotorLoop)
        mMotorLoop->Play(true);
    // In a tutorial the motor runs but the music waits; the board can start it later through
    // PlayMusic.
    if (mBoard && !mBoard->IsTutorial())
        PlayMusic();
}

void TCombiningGrapes::PlayMusic()
{
    if (mMusic)
        mMusic->Play(false);
}

void TCombiningGrapes::Tick()
{
    // A requested pause returns before the board is stepped, so no game time passes in this tick.
    if (HostAsksPause()) {
        ShowPause();
        return;
    }
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
    if (mBoard)
        mBoard->Step(32);
}

void TCombiningGrapes::UpdateBottleLabel()
{
    if (mBottleLabel)
        mBottleLabel->SetText(TString::Format("x%d Bottles", int(mWineLot.mQuantity)));
}

// The dial turns once a minute and ticks on every half second of play, like
// a clock's hand: each turn renders its pie into a texture again, which
// every step would repeat 15 times for nothing the eye can tell.
void TCombiningGrapes::UpdateClock(float elapsed)
{
    // Times beyond the end are ignored, which keeps the fraction from going below 0.
    if (!mClock || elapsed > TCombiningBoard::kPlayTime)
        return;
    const float fraction = 1.0f - elapsed / TCombiningBoard::kPlayTime;
    // The last tick shows the minute out, once.
    const bool last = fraction <= 0.0f && mClockShown > 0.0f;
    // A change smaller than a tick is skipped: with 0.750 shown, 0.745 does nothing and 0.741
    // redraws. The starting value of -1 lets the first call through. From 0.004 to 0 is less than
    // a tick, but "last" lets it pass; once 0 is stored, "last" is false and the empty dial is not
    // drawn again.
    if (mClockShown >= 0 && std::abs(fraction - mClockShown) < kClockStep && !last)
        return;
    mClockShown = fraction;
    mClock->Update(fraction);
}

void TCombiningGrapes::ShowBonus(int bottles)
{
    if (mBonusValue)
        mBonusValue->SetText(TString::Format("%d", bottles));
    if (mBonusAnim)
        mBonusAnim->Play("Play");
}

void TCombiningGrapes::Draw()
{
    TWindow::Draw();
    if (!TRenderer::HasInstance())
        return;
    // The block stays in scope until Draw returns, so all the rendering below comes before its
    // destructor. Later pictures cover earlier ones: background, board, clock back, dial, bonus.
    End2dIfBegun block(TRenderer::GetInstance()->Begin2d());
    const TDrawSpec identity(TVec2(0, 0), 1.0f, 1.0f, 0);
    if (mBackground)
        mBackground->Render(identity, -1);
    if (mBoard)
        mBoard->Draw();
    if (mClockBack)
        mClockBack->Render(identity, -1);
    if (mClock)
        mClock->Draw();
    if (mBonusAnim)
        mBonusAnim->Render(identity, -1);
}

bool TCombiningGrapes::OnMessage(TMessage* message)
{
    if (message->mType != kButtonPress)
        return false;
    if (message->mName == "finish_combining") {
        SendGameMessage(this, kGameCombiningOver);
        return true;
    }
    if (message->mName == "close") {
        ShowPause();
        return true;
    }
    // Unlike the other two names, this one is reported as not handled even after the board has
    // acted on it.
    if (message->mName == "skip_tutorial" && mBoard)
        mBoard->SkipTutorial();
    return false;
}

bool TCombiningGrapes::OnKeyDown(uint8_t key, int modifiers)
{
    (void)modifiers;
    // The letter is compared with the capital's code, 80.
    if (key == kEscape || key == 'P') {
        ShowPause();
        return true;
    }
    return false;
}

bool TCombiningGrapes::OnMouseDown(const TPoint& point)
{
    if (mBoard)
        mBoard->OnClick(point);
    return true;
}

// Pause ----------------------------------------------------------------------

void TCombiningGrapes::ShowPause()
{
    if (mMusic)
        mMusic->SetPaused(true);
    if (mMotorLoop)
        mMotorLoop->SetPaused(true);
    // Bound again at each opening, just before the dialog runs, so that its "Resume" reaches this
    // window.
    if (lua_State* L = MainScriptState())
        LuaBindMember(L, "Resume", this, &TCombiningGrapes::Resume);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->DoDialog("scripts/pause.lua", TString(), TString(), TString());
}

void TCombiningGrapes::Resume()
{
    if (mMotorLoop)
        mMotorLoop->SetPaused(false);
    if (mMusic)
        mMusic->SetPaused(false);
    if (mBoard)
        mBoard->DrawGrid();
}

void TCombiningGrapes::QuitToWinery()
{
    if (mMusic)
        mMusic->Stop();
    // Stored unsigned as 4294967295, which GetResult turns back into -1. The closing message is
    // the same as after a finished game, so the result alone tells the two apart.
    mWineLot.mQuantity = uint32_t(-1);
    SendGameMessage(this, kGameCombiningOver);
}

// Summary --------------------------------------------------------------------

void TCombiningGrapes::ShowSummary()
{
    if (mMotorLoop) {
        mMotorLoop->SetPaused(true);
        mMotorLoop->Stop();
    }
    // The shade covers the whole window and carries the rest of the summary as its descendants. If
    // it or the panel cannot be attached, the method stops there, with the motor already silent.
    TImage* shade = NewImage("backgrounds/shade");
    shade->Resize(kWidth, kHeight);
    if (!Attach(this, shade, 0, 0))
        return;
    mSummary = shade;
    TImage* panel = NewImage("minigame3/final_resume.png");
    panel->Resize(411, 310);
    if (!Attach(shade, panel, 300, 200))
        return;
    Attach(panel, CreateBottleImage(0.3f, mBlendName), 70, 84);
    // The box stands taller than the letters: a box of their own height cut
    // the tops of the outlined capitals.
    if (TText* title = AddText(panel, GameText("outline_musk", GameText("wine_produced")), 120, 14, 200, 42,
                               kVAlignBottom, 25, kBlack))
        title->SetRotation(-4.0f, 0, 0);
    auto* ok = new TShadowedButton();
    ok->Build("minigame3/button_ok", TString(), 2, TString(), 0.67f, 1.0f, 5);
    ok->SetSound(TButton::kClickSound, kClick);
    ok->FitToChildren();
    // OnMessage ends the game when a press arrives under this name.
    ok->SetName("finish_combining");
    Attach(panel, ok, 120, 228);

    auto* figures = new TWindow();
    figures->Resize(411, 293);
    if (mWineLot.mKind.mClassification > 0)
        Attach(figures, BuildStars(240, 78), 60, 60);
    mScoreLabel = AddText(figures, GameText("production_score", TString::Format("%d", int(mWineLot.mQuantity))), 130,
                          168, 250, 50, kHAlignRight, 23, kScoreGreen);
    TString name = GameText(mBlendName);
    // A name with a blank is broken into two lines and gets a box 90 high instead of 50.
    const int blank = name.FindChar(' ', 0, 0);
    const bool twoLines = blank >= 0;
    if (twoLines)
        name.Replace(" ", "<br>", 0, 0);
    // The comparison uses the blend's key, not the translated name: this one long word gets size
    // 20 to go into the box 300 wide.
    const int size = twoLines ? 30 : mBlendName == "gewurztraminer" ? 20 : 30;
    // From here on mBlendNameLabel points at the summary's label, no longer at the one on the
    // pattern panel.
    mBlendNameLabel = AddText(figures, GameText("outline_white", name), 50, 58, 300, twoLines ? 90 : 50, kHAlignRight,
                              size, kScoreGreen);

    if (mFinishSound)
        mFinishSound->Play(false);
    if (mMusic)
        mMusic->Stop();
    if (TCarreer* career = TCarreer::GetInstance())
        career->PlayEventJingle(0);
    Attach(panel, figures, 0, 0);
}

// Tutorial -------------------------------------------------------------------

void TCombiningGrapes::RunTutorial()
{
    if (!mBoard || !mBoard->IsTutorial())
        return;
    // The script object belongs to this window: EndTutorialScript deletes it, or else the
    // destructor does.
    mTutorialScript = CreateTutorialThread();
    if (!mTutorialScript)
        return;
    // All functions and the recipe table have to be in place before RunScript, because the lesson
    // may call them as soon as it starts.
    lua_State* L = mTutorialScript->GetState();
    BindQueueFunction(L);
    LuaBindMember(L, "MiniGameStart", this, &TCombiningGrapes::MiniGameStart);
    LuaBindMember(L, "CreateWindow", this, &TCombiningGrapes::CreateWindow);
    LuaBindMember(L, "DestroyWindow", this, &TCombiningGrapes::DestroyWindow);
    if (TPlatform* platform = TPlatform::GetInstance())
        LuaBindMember(L, "SetMouseVisible", platform, &TPlatform::SetMouseVisible);
    mBoard->BindTutorialFunctions(L);
    // The lesson shows the blend's own grapes: their names in recipe order.
    lua_newtable(L);
    const TBlend* blend = GetBlend(mWineLot.mKind.mBlend);
    for (size_t i = 0; blend && i < blend->mRecipe.size(); ++i) {
        const GrapeKind* grape = GetGrapeKind(blend->mRecipe[i]);
        // An unknown grape pushes an empty string rather than nothing, so the later names keep
        // their places.
        lua_pushstring(L, grape ? grape->mName.CStr() : "");
        // Index -2 is the table under the name just pushed; the call pops the name. Lua lists
        // start at 1, hence i + 1.
        lua_rawseti(L, -2, int(i + 1));
    }
    // Pops the table, which leaves the stack as it was. An unknown blend still yields an empty
    // table, not nil.
    lua_setglobal(L, "gTutorialRecipe");
    if (!mTutorialScript->RunScript("scripts/tutorial_minigames/combining.lua"))
        DebugLog("TCombiningGrapes: the tutorial script did not run");
}

void TCombiningGrapes::EndTutorialScript()
{
    // The pointer is cleared as well, so the destructor's delete does nothing afterwards.
    delete mTutorialScript;
    mTutorialScript = nullptr;
}

// Windows list their newest child first: the window just made is found
// before an emptied one of an earlier note.
void TCombiningGrapes::CreateWindow(TString file)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptFile(this, file);
    mTutorialWindow = FindChild("tutorial_minigame3", -1);
}

// Only the contents go; the window itself stays as an empty child, so mTutorialWindow remains
// valid.
void TCombiningGrapes::DestroyWindow()
{
    if (mTutorialWindow)
        mTutorialWindow->DeleteChildren();
}

// The press board's scene: the sprites around the grid and their layout for
// 3, 4 and 5 grapes, the grid, the piston's stroke, effects and sounds, and
// the tutorial's interface (hand cursor, scripted states, skipping it).
#include "minigames/combining/TCombiningBoard.h"

#include "core/animation/TAnimatedSprite.h"
#include "core/animation/TAnimatedTexture.h"
#include "core/base/DebugLog.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"
#include "core/sprites/End2dIfBegun.h"
#include "core/sprites/TTextSprite.h"
#include "core/windows/TButton.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "minigames/combining/TPressureGauge.h"
#include "platform/app/TPlatform.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "state/GameText.h"
#include "state/GrapeCatalog.h"
#include "state/TWinery.h"

namespace {

constexpr const char* kSounds = "audio/sfx/minigame_combining/";
constexpr const char* kHandPicture = "cursor/spritecursor";
constexpr const char* kHandSwapPicture = "cursor/spriteswap";
constexpr int kGridHeight = 659;
// A texture that keeps its alpha channel.
constexpr int kForceAlpha = 2;
// Render targets: over a copy of the screen; cleared, alpha written.
constexpr int kCopiedTarget = 3;
constexpr int kClearedTarget = 4;
// Pixels moved per StepPress call; PreparePiston sets the outward stroke and StepPress negates it
// for the way back.
constexpr int kPistonSpeed = 50;
// The grapes of the press row, pushed ahead of the piston head, stand this
// far apart; a grape at or beyond kPushedOut has left the board's side.
constexpr int kSquashSpacing = 43;
constexpr float kPushedOut = 65.0f;
constexpr float kHandStep = 5.0f;
constexpr int kTutorialPause = 500;
const TColor kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// x for 3 and 4 grapes, and for 5.
float ByCount(int count, float narrow, float wide)
{
    return count >= 5 ? wide : narrow;
}

// Row 2 of the matrix holds the translation, so moving a sprite leaves its scale and rotation
// alone.
void Place(const TSpriteRef& sprite, float x, float y)
{
    sprite->mDrawSpec.mMatrix.m[2][0] = x;
    sprite->mDrawSpec.mMatrix.m[2][1] = y;
}

float XOf(const TSpriteRef& sprite)
{
    return sprite->mDrawSpec.mMatrix.m[2][0];
}

TSpriteRef Picture(const char* name, float x, float y, int flags = 0)
{
    TSpriteRef sprite = TSprite::Create(0, TTexture::Get(name, flags));
    Place(sprite, x, y);
    return sprite;
}

// Makes the given point of the picture, measured from its top-left corner, the one that lands on
// the sprite's position. The flag and the origin are set together, as the origin belongs to that
// mode.
void Anchor(const TSpriteRef& sprite, float x, float y)
{
    sprite->mDrawSpec.mFlags |= kDrawSpecOrigin;
    sprite->mDrawSpec.mOrigin = TVec2(x, y);
}

// The clock of the window's own modal, else of the topmost modal; null when there is neither, so
// callers must be ready for that.
TClock* ModalClock(TWindow* window)
{
    TModalWindow* modal = window ? window->GetModal() : nullptr;
    if (!modal)
        if (TWindowManager* manager = TWindowManager::GetInstance())
            modal = manager->GetTopModal();
    return modal ? &modal->GetClock() : nullptr;
}

lua_State* MainState()
{
    return MainScriptState();
}

// The button of that name made by a script on the window, when it is one.
TButton* FindButton(TWindow* window, const char* name)
{
    return window ? WindowCast<TButton>(window->FindChild(name, -1)) : nullptr;
}

// Clears the visible bit and keeps the button's other flags. Null is accepted because FindButton
// returns it when a script made no such button.
void Hide(TButton* button)
{
    if (button)
        button->SetFlags(button->GetFlags() & ~uint32_t(kWindowVisible));
}

}  // namespace

// The order matters: BuildScene asks the host for its window and makes the chimney and right
// background that the effects are hung on below. A tutorial board starts in the script state
// without filling the queue, since the script lays its own rows; a normal one fills the queue and
// starts settling.
TCombiningBoard::TCombiningBoard(int count, const uint8_t* recipe, TCombiningHost* host, bool tutorial,
                                 const TString& blendName)
    : mCount(count), mRecipe(recipe, recipe + count), mHost(host), mSquareSpec(TVec2(0, 0), 1.0f, 1.0f, 0)
{
    const TString folder(kSounds);
    const auto sound = [&folder](const char* name) { return TSound::Get(folder + name, false, 0); };
    mSquashGo = sound("squashgo.ogg");
    mSteamOut = sound("vapor_saida.ogg");
    mSteamIn = sound("vapor_entrada.ogg");
    mSmash = sound("smash_grape.ogg");
    mWineJetSound = sound("wine_jet.ogg");
    mSelectSound = sound("select_grape.ogg");
    mSwapSound = sound("swap.ogg");
    mComboSound = sound("combo.ogg");
    mSpeedUp = sound("speedup.ogg");
    mConfig = LoadCombiningConfig();
    mCountdown = mWait;
    BuildScene(blendName);
    mSnapshot.assign(size_t(mCount), 0);

    TWindow* window = mHost->GetWindow();
    if (tutorial) {
        mTutorial = 1;
        mState = kCombiningScript;
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->RunScriptFile(window, "scripts/tutorial_minigames/combining_skip_button.lua");
        mSkipTutorialButton = FindButton(window, "skip_tutorial");
    } else {
        FillQueue();
        mState = kCombiningSettle;
    }
    const TClock* clock = ModalClock(window);
    CombiningBoardGenerator().Seed(clock ? clock->GetTime() : 0);

    // The effects stand still until fired, and under a dialog.
    TClock* modalClock = ModalClock(window);
    // The position is relative to the parent sprite, so an effect follows the chimney or
    // background it hangs on. The effect's task is switched to the modal's clock when both exist;
    // otherwise it keeps the clock it had.
    const auto effect = [modalClock](const TString& file, const TSpriteRef& parent, float x, float y) {
        TFxConteinerRef container = CreateFxContainer(0, file);
        container->Stop();
        if (TFxSpriteAnimTask* task = container->GetTask(); task && modalClock)
            task->SetClock(modalClock);
        Place(container, x, y);
        parent->AddChild(container);
        return container;
    };
    mSteamStrong = effect("minigame3/fx/steamstrongcontainer.lua", mChimney, 0, -25);
    mSteamWeak = effect("minigame3/fx/steamweakcontainer.lua", mChimney, 0, -25);
    // The blend's name picks the script file: "red" would give
    // "minigame3/fx/wine/red_container.lua".
    mWineJet = effect(TString::Format("minigame3/fx/wine/%s_container.lua", blendName.CStr()), mRightBack, 0, 0);

    // Bound before the button script runs, so the function already exists when that script sets up
    // its buttons; the search for "skipLine" has to come after the script.
    if (lua_State* L = MainState())
        LuaBindMember(L, "SkipGrapeLine", this, &TCombiningBoard::SkipGrapeLine);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptFile(window, "scripts/gui/combining_buttons.lua");
    mSkipButton = FindButton(window, "skipLine");
}

// Script bindings go first, so that no script can call into a board that is being taken apart. The
// speed animation has its own script, whose state got PlaySound and StopSound in BuildScene, and
// so it is unbound separately from the main state.
TCombiningBoard::~TCombiningBoard()
{
    if (lua_State* L = MainState())
        LuaUnbindObject(L, this);
    if (mSpeedAnim)
        if (TScript* script = mSpeedAnim->GetLuaScript())
            LuaUnbindObject(script->GetState(), this);
    for (TGrapeLineRef& row : mRows)
        row.reset();
    for (TGrapeLineRef& line : mQueue)
        line.reset();
    for (const auto& sound : {mSelectSound, mSwapSound, mSmash, mWineJetSound, mComboSound, mSpeedUp})
        if (sound)
            sound->Stop();
    for (const auto& lamp : mLamps)
        if (lamp)
            lamp->Die();
    if (mSpeedAnim)
        mSpeedAnim->Die();
    mGauge.reset();
    if (mRoot)
        mRoot->RemoveAllChildren();
}

// Builds the sprite tree under mRoot. Picture makes its sprites on layer 0, so their layers do not
// tell them apart and the order of the AddChild calls has to be kept when a part is added or
// moved.
void TCombiningBoard::BuildScene(const TString& blendName)
{
    (void)blendName;
    const float count = float(mCount);
    const int width = mCount * kCell;
    mRoot = TSprite::Create(0, nullptr);

    mBoardTexture = TTexture::Create(unsigned(width), kGridHeight, true);
    mBoard = TSprite::Create(0, mBoardTexture);
    // The board is anchored at its right edge, which therefore stays at x 180 for any count; a
    // board with more columns grows to the left. The grid inside it is anchored the same way, so
    // the two textures cover each other.
    Place(mBoard, 180, -348);
    Anchor(mBoard, count * kCell, 0);
    mRoot->AddChild(mBoard);

    mSquare = TTexture::Get("minigame3/square.png", kForceAlpha);
    mSquareSpec.mFlags = kDrawSpecOrigin;
    mSquareSpec.mOrigin = TVec2(0, 0);
    mGridTexture = TTexture::Create(unsigned(width), kGridHeight, true);
    mGrid = TSprite::Create(0, mGridTexture);
    Anchor(mGrid, count * kCell, 0);
    // Needs the square picture, its spec and the grid texture, which are set just above; without
    // the picture or the texture it returns with nothing drawn.
    DrawGrid();
    mBoard->AddChild(mGrid);

    mRoot->AddChild(Picture("minigame3/background_left5.png", 0, 0));
    // The five-grape background is laid down for every count, and the narrower boards add their
    // own picture to it. With 5 grapes nothing is added.
    if (mCount == 3 || mCount == 4)
        mRoot->AddChild(Picture(mCount == 3 ? "minigame3/background_left3.png" : "minigame3/background_left4.png", 0, 0));

    // Over the grid's cells and under the grapes (layer 1): beneath the
    // board's own texture the cells would hide it.
    mHighlight = TSprite::Create(0, TTexture::Get("minigame3/highlight.png", kForceAlpha));
    Anchor(mHighlight, 60, 0);
    mHighlight->SetVisible(false);
    mBoard->AddChild(mHighlight);

    mRoot->AddChild(Picture("minigame3/funnel_back.png", 410, 317));
    mRightBack = Picture("minigame3/background_right_back.png", 0, 0);
    mRoot->AddChild(mRightBack);
    mRoot->AddChild(Picture("minigame3/background_right.png", 0, 0));

    // The gauge, its back plate and both texts share this x. It lies 30 pixels further left for 5
    // grapes, and the lamps and the speed animation below apply the same shift as 0 or -30; a
    // change to one must be made to the others.
    const float gaugeX = ByCount(mCount, -220, -250);
    TSpriteRef pressureBack = Picture("minigame3/pressure_back.png", gaugeX, 60);
    Anchor(pressureBack, 126, 176);
    mRoot->AddChild(pressureBack);

    // Places for 3 and 4 grapes. With 5, the first lamp moves from x -271 to -301.
    const float lampPlaces[kLamps][2] = {{-271, -41}, {-247, -60}, {-219, -67}, {-190, -60}, {-166, -41}};
    for (int lamp = 0; lamp < kLamps; ++lamp) {
        auto sprite = TAnimatedSprite::Create(0);
        // The lamp pictures are numbered from 1, so lamp 0 uses "minigame3/combo1".
        sprite->SetTexture(TAnimatedTexture::Get("minigame3/combo.xml", TString::Format("minigame3/combo%d", lamp + 1),
                                                 TString()));
        sprite->SetClock(ModalClock(mHost->GetWindow()));
        Place(sprite, lampPlaces[lamp][0] + ByCount(mCount, 0, -30), lampPlaces[lamp][1]);
        if (TScript* script = sprite->GetLuaScript())
            script->DoLuaString("setAlpha(0);");
        sprite->Play("Off");
        mRoot->AddChild(sprite);
        mLamps[size_t(lamp)] = sprite;
    }

    mSpeedCaption = TTextSprite::Create(200, 200, 5, "fonts/cbox.mvec", 20, kBlack, 0);
    mSpeedCaption->SetText(GameText("combining_speed"));
    Place(mSpeedCaption, gaugeX, 12);
    mRoot->AddChild(mSpeedCaption);
    mMultiplierSprite = TTextSprite::Create(200, 200, 5, "fonts/cbox.mvec", 70, kBlack, 0);
    mMultiplierSprite->SetText(mMultiplier);
    Place(mMultiplierSprite, gaugeX, -20);
    mRoot->AddChild(mMultiplierSprite);

    mSpeedAnim = TAnimatedSprite::Create(0);
    mSpeedAnim->SetTexture(TAnimatedTexture::Get("minigame3/speedanim.xml", "minigame3/speedanim", TString()));
    mSpeedAnim->SetClock(ModalClock(mHost->GetWindow()));
    Place(mSpeedAnim, -219 + ByCount(mCount, 0, -30), -22);
    if (TScript* script = mSpeedAnim->GetLuaScript()) {
        // These go into the animation's own state, not the main one, so that its script can switch
        // the speed-up sound; the destructor unbinds them from the same state.
        LuaBindMember(script->GetState(), "PlaySound", this, &TCombiningBoard::PlaySound);
        LuaBindMember(script->GetState(), "StopSound", this, &TCombiningBoard::StopSound);
        script->DoLuaString("setAlpha(0);");
    }
    mRoot->AddChild(mSpeedAnim);

    mGauge = std::make_unique<TPressureGauge>(int(gaugeX), 60);
    mGauge->SetRange(-0.52f, 0.52f);
    mRoot->AddChild(mGauge->GetSprite());

    mRoot->AddChild(Picture("minigame3/squasher_gear.png", -415, 255));
    TSpriteRef stick = Picture("minigame3/chimney_stick.png", -485, -25);
    Anchor(stick, 0, 0);
    mRoot->AddChild(stick);
    mRoot->AddChild(Picture("minigame3/squasher_disk.png", -412, 259));
    mChimney = Picture("minigame3/chimney.png", -470, -25);
    mRoot->AddChild(mChimney);
    // The resting x of the piston, further left for wider boards. The head is placed 430 to its
    // right, at -45, -105 or -175, and StepPress moves both by the same amount, so that gap stays
    // constant.
    const float squasherX = mCount == 3 ? -475.0f : mCount == 4 ? -535.0f : -605.0f;
    mPistonSquasher = Picture("minigame3/piston_squasher.png", squasherX, 280);
    mRoot->AddChild(mPistonSquasher);
    mRoot->AddChild(Picture("minigame3/squasher_body.png", 0, 0));
    mPistonHead = Picture("minigame3/piston_head.png", squasherX + 430, 280);
    mRoot->AddChild(mPistonHead);
    mRoot->AddChild(Picture("minigame3/front_plate.png", 0, 0));
    mRoot->AddChild(Picture("minigame3/funnel_front.png", 459, 354));
}

// Moves the root alone. The parts keep their places relative to it, so the press arithmetic, which
// compares the piston with the board, does not depend on where the scene stands.
void TCombiningBoard::SetPosition(float x, float y)
{
    Place(mRoot, x, y);
}

void TCombiningBoard::Draw()
{
    if (!mRoot || !TRenderer::HasInstance())
        return;
    // The game's window draws the board inside its own 2D block.
    TRenderer* renderer = TRenderer::GetInstance();
    // Begin2d is tried when no block is open, and the guard receives true just when this call
    // opened one. A block opened by the window is thus left for the window to end.
    End2dIfBegun block(!renderer->InBegin2d() && renderer->Begin2d());
    mRoot->Render(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

// The grid's cells, a square picture each. The first pass draws their
// colours over a copy of the screen, the second clears the texture and
// writes their alpha alone, keeping those colours.
void TCombiningBoard::DrawGrid()
{
    if (!mGridTexture || !mSquare || !TRenderer::HasInstance())
        return;
    TRenderer* renderer = TRenderer::GetInstance();
    for (int mode : {kCopiedTarget, kClearedTarget}) {
        // A pass whose target cannot be begun is skipped without an EndRenderTarget, as there is
        // nothing to end.
        if (!renderer->BeginRenderTarget(mGridTexture, mode))
            continue;
        if (renderer->Begin2d()) {
            for (int k = 1; k <= mCount; ++k) {
                for (int r = 0; r < kRows; ++r) {
                    // Columns are counted from the right: k = 1 gives the rightmost cell, at width
                    // minus one cell, and k = mCount gives x 0.
                    mSquareSpec.mMatrix.m[2][0] = float(mCount * kCell - kCell * k);
                    mSquareSpec.mMatrix.m[2][1] = float(kCell * r);
                    mSquare->DrawSprite(mSquareSpec);
                }
            }
            renderer->End2d();
        }
        // Stands outside the Begin2d test because the target was begun even if the 2D block was
        // not.
        renderer->EndRenderTarget();
    }
}

// Hands the count to the effect's script before starting it: 40 particles send "nParticles=40;".
// The order lets the burst begin with the new count.
void TCombiningBoard::Fire(const TFxConteinerRef& container, int particles)
{
    if (!container)
        return;
    container->FireFxEvent(TString::Format("nParticles=%d;", particles));
    container->Start();
}

void TCombiningBoard::PlaySfx(const std::shared_ptr<TSound>& sound)
{
    if (sound)
        sound->Play(false);
}

void TCombiningBoard::PlaySound()
{
    if (mSpeedUp)
        mSpeedUp->Play(true);
}

void TCombiningBoard::StopSound()
{
    // Pauses the sound instead of ending it; the destructor is what stops it.
    if (mSpeedUp)
        mSpeedUp->SetPaused(true);
}

// The press ------------------------------------------------------------------

void TCombiningBoard::PreparePiston()
{
    // Measures the stroke from where the piston stands now, so it has to be called with the piston
    // at rest. With 3 grapes x0 is -475, which gives a stroke end of -250 and a return threshold
    // of -465. A count other than 3, 4 or 5 would keep the previous stroke end.
    mPistonSpeed = kPistonSpeed;
    const int x0 = int(XOf(mPistonSquasher));
    if (mCount == 3)
        mStrokeEnd = x0 + 225;
    else if (mCount == 4)
        mStrokeEnd = x0 + 340;
    else if (mCount == 5)
        mStrokeEnd = x0 + 400;
    mReturnThreshold = x0 + 10;
}

// Moves the piston one step and handles whichever way it is going. With 3 grapes it runs from -475
// in steps of 50 and passes -250 on the fifth step, at -225. Five steps back bring it to -475,
// below the threshold of -465, which ends the press. The margin of 10 is less than a step, so the
// piston finishes exactly where it began.
void TCombiningBoard::StepPress()
{
    Place(mPistonSquasher, XOf(mPistonSquasher) + float(mPistonSpeed), mPistonSquasher->mDrawSpec.mMatrix.m[2][1]);
    Place(mPistonHead, XOf(mPistonHead) + float(mPistonSpeed), mPistonHead->mDrawSpec.mMatrix.m[2][1]);
    if (mPistonSpeed > 0) {
        const float x = XOf(mPistonSquasher);
        // The share of the stroke still ahead. With 3 grapes the first step gives 175 / 215, about
        // 0.81, and the turning step -25 / 215, just under 0.
        if (mGauge)
            mGauge->SetValue((float(mStrokeEnd) - x) / float(mStrokeEnd - mReturnThreshold));
        // The end has to be passed, not just reached: with 5 grapes the eighth step lands on -205
        // exactly and the ninth turns the piston.
        if (x > float(mStrokeEnd)) {
            mPistonSpeed = -kPistonSpeed;
            PlaySfx(mSmash);
            PlaySfx(mWineJetSound);
            Fire(mWineJet, mConfig.wineJetParticles);
            return;
        }
        // The press row's grapes go ahead of the piston head.
        TGrapeLine* line = mRows[kPressRow].get();
        if (!line)
            return;
        const std::shared_ptr<TTexture>& head = mPistonHead->GetTexture();
        // Half the head's width is added because the head is placed by its middle; the sum is its
        // right edge. A head without a texture counts as having no width.
        const float front = XOf(mPistonHead) + float(head ? int(head->GetWidth()) / 2 : 0);
        const float boardX = XOf(mBoard);
        for (int k = 0; k < line->GetCount(); ++k) {
            TGrapePiece* grape = line->Get(k);
            if (!grape || !grape->GetSprite())
                continue;
            const TVec2 at = grape->GetPosition();
            // Lower columns stand further ahead: with 3 grapes the limits are 129, 86 and 43 for
            // columns 0, 1 and 2, which keeps the grapes in order as they are pushed.
            const float limit = float((mCount - k) * kSquashSpacing);
            if (at.x < kPushedOut && at.x + boardX - front < limit) {
                // Grape positions are relative to the board while the head's are relative to the
                // root, hence the shift by boardX. With the front at 10, a limit of 43 and the
                // board at 180, the grape goes to x -127. The test above means a grape is moved
                // forward and not pulled back.
                const TVec2 pushed(front + limit - boardX, at.y);
                grape->SetPosition(pushed);
                // The target moves along with the grape, so it has no old place left to glide back
                // to.
                grape->SetTarget(pushed);
            }
        }
        return;
    }
    if (XOf(mPistonSquasher) < float(mReturnThreshold)) {
        // The wine is made while the press row still exists; the row is removed after that, before
        // the next cycle begins.
        MakeWine();
        RemoveRow(kPressRow);
        mState = kCombiningNextCycle;
    }
}

// The tutorial ---------------------------------------------------------------

void TCombiningBoard::BindTutorialFunctions(lua_State* L)
{
    LuaBindMember(L, "CreateGrapeLine", this, &TCombiningBoard::CreateGrapeLine);
    LuaBindMember(L, "SetCombiningState", this, &TCombiningBoard::SetCombiningState);
    LuaBindMember(L, "GetCombiningState", this, &TCombiningBoard::GetCombiningState);
    LuaBindMember(L, "Sleep", this, &TCombiningBoard::Sleep);
    LuaBindMember(L, "InitSpriteCursor", this, &TCombiningBoard::InitSpriteCursor);
    LuaBindMember(L, "SetCursorPosition", this, &TCombiningBoard::SetCursorPosition);
    LuaBindMember(L, "SelectGrape", this, &TCombiningBoard::SelectGrape);
    LuaBindMember(L, "SwapGrapes", this, &TCombiningBoard::SwapGrapes);
    LuaBindMember(L, "MouseMove", this, &TCombiningBoard::MouseMove);
    LuaBindMember(L, "EnableTutorial", this, &TCombiningBoard::EnableTutorial);
    LuaBindMember(L, "EnableCursor", this, &TCombiningBoard::EnableCursor);
}

// A row of one grape per column: the three named, then the recipe's own for
// the columns beyond them (a row always holds count grapes).
void TCombiningBoard::CreateGrapeLine(TString first, TString second, TString third, int row)
{
    if (row < 0 || row >= kRows) {
        DebugLog("CreateGrapeLine: row %d is not on the board", row);
        return;
    }
    // Counts the rows the script has laid, which StepFlush later uses to decide how often to shift
    // the board. A rejected row is not counted.
    ++mLinesDropped;
    RemoveRow(row);
    const TString names[3] = {first, second, third};
    auto line = std::make_unique<TGrapeLine>(mCount);
    for (int k = 0; k < mCount; ++k) {
        // With 5 grapes, columns 3 and 4 take entries 3 and 4 of the recipe. The recipe holds
        // mCount kinds, so the index stays in range.
        const uint8_t kind = k < 3 ? GetGrapeKindId(names[k]) : mRecipe[size_t(k)];
        line->Slot(k) = std::make_unique<TGrapePiece>(kind, TVec2(0, 0));
    }
    mRows[size_t(row)] = std::move(line);
    PlaceOnBoard(mRows[size_t(row)].get(), row, float(mOrigin.y - kCell));
}

void TCombiningBoard::InitSpriteCursor()
{
    // A hand from an earlier call is taken off the board first, or two hands would be shown.
    if (mHand && mBoard)
        mBoard->RemoveChild(mHand);
    mHand = TSprite::Create(0, TTexture::Get(kHandPicture, kForceAlpha));
    mHand->SetLayer(10);
    // The hand's finger tip is its picture's middle; it stands at a cell's
    // top-right corner, and points into the cell's middle.
    if (const std::shared_ptr<TTexture>& picture = mHand->GetTexture())
        Anchor(mHand, float(picture->GetWidth() / 2 + kCell / 2), float(picture->GetHeight() / 2) - kCell / 2);
    mHand->mDrawSpec.mAlpha = 0.8f;
    mHandPosition = TVec2(0, 0);
    mBoard->AddChild(mHand);
}

void TCombiningBoard::HandPicture(const char* picture)
{
    if (mHand)
        mHand->SetTexture(TTexture::Get(picture, kForceAlpha));
}

void TCombiningBoard::SetCursorPosition(int column, int row)
{
    // Scripts give the column first while CellPosition takes the row first, so the arguments are
    // swapped here and in MouseMove.
    SetHandPosition(CellPosition(row, column));
}

void TCombiningBoard::SetHandPosition(const TVec2& position)
{
    mHandPosition = position;
    if (mHand)
        Place(mHand, mHandPosition.x, mHandPosition.y);
    // This also ends a glide that is under way, since the hand no longer waits in the move state.
    mState = kCombiningScript;
}

void TCombiningBoard::MouseMove(int column, int row)
{
    GlideHandTo(CellPosition(row, column));
}

void TCombiningBoard::GlideHandTo(const TVec2& target)
{
    // Records the destination only; StepHand does the moving, from wherever the hand stands now.
    mHandTarget = target;
    mState = kCombiningHandMove;
}

void TCombiningBoard::SelectGrape(int column, int row)
{
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->Sleep(kTutorialPause);
    PlaySfx(mSelectSound);
    // A cell off the board selects nothing, yet the hand still changes its picture and the script
    // goes on.
    if (row >= 0 && row < kRows && column >= 0 && column < mCount)
        SelectPiece(row, column);
    HandPicture(kHandSwapPicture);
    mState = kCombiningScript;
}

void TCombiningBoard::SwapGrapes(int column, int row)
{
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->Sleep(kTutorialPause);
    PlaySfx(mSwapSound);
    // Needs an earlier SelectGrape. Without a selection, or with a cell off the board, no grapes
    // are swapped, but the highlight, selection and hand are still put back. The selection is
    // cleared after the swap because the swap reads its row and column.
    if (mSelected && row >= 0 && row < kRows && column >= 0 && column < mCount)
        SwapPieces(mSelected->GetRow(), mSelected->GetColumn(), row, column);
    if (mHighlight)
        mHighlight->SetVisible(false);
    mSelected = nullptr;
    HandPicture(kHandPicture);
    mState = kCombiningScript;
}

void TCombiningBoard::EnableCursor(bool enable)
{
    if (mHand)
        mHand->SetVisible(enable);
}

void TCombiningBoard::StepHand()
{
    const TVec2 way = mHandTarget - mHandPosition;
    // A hand 12 pixels away moves 5, then 5, and the third call covers the last 2 by setting the
    // target itself, so it cannot overshoot. A distance of 0 also takes the second branch and is
    // not divided by.
    if (way.Length() > kHandStep) {
        mHandPosition = mHandPosition + way * (kHandStep / way.Length());
    } else {
        mHandPosition = mHandTarget;
        mState = kCombiningScript;
    }
    if (mHand)
        Place(mHand, mHandPosition.x, mHandPosition.y);
}

void TCombiningBoard::StepScript()
{
    // While the tutorial is on, this resumes its script, or counts down a sleep: with mSleep at 2,
    // two calls count and the third resumes. Once mTutorial is 0 the same state leads to the real
    // game instead.
    if (mTutorial) {
        if (mSleep == 0) {
            if (TScript* script = mHost->GetTutorialScript())
                script->Resume(0);
        } else {
            --mSleep;
        }
        return;
    }
    // The tutorial is over: the real game starts.
    mHost->EndTutorialScript();
    Hide(mSkipTutorialButton);
    if (mHand) {
        if (mBoard)
            mBoard->RemoveChild(mHand);
        mHand.reset();
    }
    Reset();
    mState = kCombiningSettle;
}

void TCombiningBoard::StepFlush()
{
    // Zero still shifts, so the rows move once more than were laid: with 2 lines the calls at 2, 1
    // and 0 shift, and the fourth finishes with the counter at -1. Reset later sets it back to 0.
    if (mLinesDropped >= 0) {
        ShiftRowsDown();
        --mLinesDropped;
        return;
    }
    mState = kCombiningScript;
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptString(mHost->GetWindow(),
                                 "DisplayDialog{'scripts/tutorialmodalh.lua', body='tutorial_combining_finish'}");
}

// Does not start the game itself. Clearing mTutorial keeps StepScript from resuming the lesson;
// StepFlush then empties the board and returns to the script state, where StepScript resets the
// board for play.
void TCombiningBoard::SkipTutorial()
{
    EnableCursor(false);
    mHost->DestroyTutorialWindow();
    Hide(mSkipTutorialButton);
    mTutorial = 0;
    mState = kCombiningFlush;
}

void TCombiningBoard::Reset()
{
    // The selection refers to a grape in one of the rows, so it is dropped before the rows are
    // freed.
    Deselect();
    for (TGrapeLineRef& row : mRows)
        row.reset();
    mSnapshot.assign(size_t(mCount), 0);
    for (TGrapeLineRef& line : mQueue)
        line.reset();
    mQueueCount = 0;
    mWait = 0;
    mCountdown = 0;
    mElapsed = 0;
    mGoodPress = 0;
    mLinesDropped = 0;
    // The lesson's lines were pressed for show: the game's bottles start at 0.
    mHost->GetWineLot().mQuantity = 0;
    // Follows the change of quantity so that the label is refreshed from the new value.
    mHost->UpdateBottleLabel();
    mHost->PlayMusic();
}

/*
 * Runs the window of the grape selecting game: it builds the screen around a board, hands the
 * board the passing time and the mouse, and turns button names and keys into requests, dialogs or
 * the end. Setup has to come first, since it makes the board that the screen reads; Start then
 * takes the time from which Tick measures its steps. The board calls back for the swap counter,
 * the clock dial and the finish screen. Both ways out send the same message, and GetResult tells
 * them apart. A tutorial borrows global script names, which the destructor gives back.
 */
#include "minigames/selecting/TSelectingGrapes.h"

#include "career/TCarreer.h"
#include "core/base/DebugLog.h"
#include "core/base/TMessage.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"
#include "lauxlib.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/app/TPlatform.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "shell/GameStrings.h"
#include "shell/widgets/AdoptChild.h"
#include "shell/widgets/TShadowedButton.h"
#include "state/GameMessages.h"
#include "state/TPlayerState.h"
#include "state/TWinery.h"

#include <algorithm>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr const char* kFont = "fonts/cbox.mvec";
constexpr const char* kClickSound = "audio/sfx/buttons/default_click.ogg";
constexpr const char* kCursor = "cursor/cursor.png";
constexpr const char* kSwapCursor = "cursor/swapcursor.png";
constexpr const char* kRemainingFormat = "<outline color='ffffff' size='1'>%d</outline>";
constexpr const char* kTutorialScript = "scripts/tutorial_minigames/selecting.lua";
constexpr uint8_t kEscape = 27;
// The globals the tutorial binds, the board's and the window's.
constexpr const char* kTutorialGlobals[] = {
    "SetSelectingState", "GetSelectingState", "EnableTutorial", "InitTable", "InitSpriteCursor", "EnableCursor",
    "MoveMouseTo", "SelectItem", "SelectFirstItem", "FinishSelection", "Sleep", "MoveMouseToPosition",
    "SwapButton", "SwapFirstItem", "SwapLastItem", "RemixButton", "SetMouseVisible", "CreateWindow",
    "DestroyWindow",
};
constexpr uint8_t kPauseKey = 'P';

void SetPlatformCursor(const char* picture)
{
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->SetCursor(TTexture::GetSimple(picture), 1, 1, false);
}


// An image window of the picture, drawn to a texture.
TImage* Picture(const char* picture, float scale = 1.0f)
{
    // The pointer returned has no owner yet; callers pass it to AdoptChild once it is set up.
    auto* image = new TImage(true);
    image->SetTexture(TTexture::Get(picture, 0), scale);
    return image;
}

}  // namespace

TWindow* TSelectingGrapes::Create()
{
    return new TSelectingGrapes();
}

TSelectingGrapes::TSelectingGrapes()
{
    // The window needs just the swap count from the config. mTotalSwaps keeps the full number, so
    // that RefillSwaps can return to it after mSwapsLeft has gone down.
    mTotalSwaps = LoadSelectingConfig().totalSwapItems;
    mSwapsLeft = mTotalSwaps;
    Resize(kWidth, kHeight);
    if (lua_State* L = MainScriptState()) {
        // Whatever the name was bound to before is dropped first, so that the pause script's quit
        // reaches this window.
        LuaUnbind(L, "QuitToWinery");
        LuaBindMember(L, "QuitToWinery", this, &TSelectingGrapes::QuitToWinery);
    }
    mFinishSound = TSound::Get("audio/sfx/minigame_selecting/finish.ogg", false, 0);
    // Kept in the sound cache for the buttons made later.
    TSound::Get(kClickSound, true, 0);
}

TSelectingGrapes::~TSelectingGrapes()
{
    // Script functions that point at this window must be gone before its members are, or a later
    // script call would reach a dead object.
    if (lua_State* L = MainScriptState()) {
        LuaUnbindObject(L, this);
        // SetMouseVisible is bound to the platform object, so unbinding everything that belongs to
        // this window does not cover it.
        if (mTutorialBound)
            LuaUnbind(L, "SetMouseVisible");
        // The board's functions go with it, then the names get back what
        // they held before the tutorial.
        mBoard.reset();
        // The refs were made through the tutorial thread's state and are read back through the
        // main one, which relies on both sharing one registry. A name that held nil was stored as
        // LUA_REFNIL: it is set to nil again, and releasing that ref does nothing.
        for (const auto& [name, ref] : mSavedGlobals) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
            lua_setglobal(L, name);
            luaL_unref(L, LUA_REGISTRYINDEX, ref);
        }
    }
    DeleteTutorialScript();
    // Needed when there was no script state and the block above was skipped; otherwise the board
    // is already gone and this does nothing.
    mBoard.reset();
    mClock.reset();
    // The sounds are shared, so letting go of the pointers need not silence them; they are stopped
    // explicitly.
    if (mFinishSound)
        mFinishSound->Stop();
    if (mMusic)
        mMusic->Stop();
}

TClock* TSelectingGrapes::GetGameClock() const
{
    // Null while the window has no modal around it, so callers must check.
    TModalWindow* modal = GetModal();
    return modal ? &modal->GetClock() : nullptr;
}

// Setting up -------------------------------------------------------------------

void TSelectingGrapes::Setup(const TWineLot& lot, bool tutorial)
{
    // The flag is set before the board exists because the board gets this window in its
    // constructor and may ask IsTutorial from then on.
    EnableTutorial(tutorial);
    if (TModalWindow* modal = GetModal())
        modal->SetFocusWindow(this);
    // Must precede BuildScreen, which reads the board's remaining count without checking for null.
    mBoard = std::make_unique<TSelectingBoard>(lot.mKind.mBlend, this);
    mBackground = TSprite::Create(0, TTexture::Get("minigame2/background.jpg", 0));
    mBackground->mDrawSpec.mFlags |= kDrawSpecOrigin;
    BuildScreen();
    mMusic = TSound::Get("audio/music/bg_selecting.ogg", false, 1000);
}

TText* TSelectingGrapes::AddText(TWindow* parent, const TString& text, int x, int y, int width, int height, int flags,
                                 const char* font, int size, const TColor& colour, bool toTexture)
{
    auto* label = new TText(toTexture);
    label->Setup(text, width, height, flags, font, size, &colour);
    label->MoveTo(x, y);
    // Returns what AdoptChild gives back, which may be null; callers that keep the label test it.
    return AdoptChild(parent, label);
}

void TSelectingGrapes::AddButton(TButton*& member, const char* name, const char* picture, int x, int y,
                                 const char* sound)
{
    auto* button = new TButton();
    for (uint32_t layer : {0u, 2u, 1u}) {
        button->SelectLayer(layer);
        // Pressed and under the mouse, the picture swells a little.
        auto* image = Picture(picture, layer == 0 ? 1.0f : 1.01f);
        // Moving the larger picture by one pixel keeps the growth centred: 200 pixels become 202,
        // one more on each side.
        if (layer != 0)
            image->MoveTo(-1, -1);
        AdoptChild(button, image);
    }
    button->SelectLayer(0);
    button->FitToChildren();
    button->MoveTo(x, y);
    button->SetName(name);
    button->SetSound(TButton::kClickSound, sound);
    member = AdoptChild<TButton>(this, button);
}

void TSelectingGrapes::BuildScreen()
{
    const TColor black(0.0f, 0.0f, 0.0f, 1.0f);
    AddButton(mSwapButton, "swap", "minigame2/swap", 790, 585, "audio/sfx/minigame_selecting/swap.ogg");
    AddButton(mRemixButton, "remix", "minigame2/remix", 820, 450, "audio/sfx/minigame_selecting/remix.ogg");

    TString remix = GameString("remixgrapes");
    // Only the first blank turns into a line break, and the blank itself is dropped: "a b c"
    // becomes "a" above "b c". A text without a blank stays on one line.
    const int blank = remix.Find(" ");
    if (blank >= 0)
        remix = remix.Mid(0, blank) + "\n" + remix.Mid(blank + 1);
    AddText(this, remix, 923, 482, 300, 90, kHAlignLeft | kVAlignTop, kFont, 29, TColor(0.93f, 0.93f, 0.94f, 1.0f),
            true);
    AddText(this, GameString("swapitems"), 812, 610, 300, 90, kHAlignLeft | kVAlignTop, kFont, 30,
            TColor(0.9f, 0.92f, 0.92f, 1.0f), true);
    mSwapCountLabel = AddText(this, TString::Format("x %d", mSwapsLeft), 880, 668, 100, 50, kHAlignRight, kFont, 22,
                              black, true);
    if (mSwapCountLabel)
        mSwapCountLabel->SetName("swap_count");
    mSwapMode = false;

    // The dial is not a child window, so Draw has to paint it itself.
    mClock = std::make_unique<TClockDial>();
    mClock->Load();
    mClock->SetPosition(711, 69);

    auto* pause = new TButton();
    // With all layers selected, the face and caption added below serve every state of the button,
    // so it does not swell like the swap and remix buttons.
    pause->SelectLayer(kAllLayers);
    pause->SetName("close_message");
    pause->MoveTo(50, 50);
    pause->SetSound(TButton::kClickSound, kClickSound);
    if ((pause = AdoptChild(this, pause))) {
        auto* face = AdoptChild<TImage>(pause, Picture("minigame2/button_exit"));
        // Has to happen before the caption is added, because the caption takes its width and
        // height from the button.
        pause->FitToChildren();
        (void)face;
        AddText(pause, GameString("outline_darkmusk", GameString("pause")), 0, 0, pause->GetWidth(),
                pause->GetHeight(), kHAlignCenter | kVAlignCenter, kFont, 25, TColor(1.0f, 1.0f, 1.0f, 1.0f),
                false);
        pause->SelectLayer(0);
    }

    // The count is held at zero for display, so -2 would read 0. WriteRemaining uses the same
    // format and limit.
    mRemainingLabel = AddText(this, TString::Format(kRemainingFormat, std::max(mBoard->GetRemaining(), 0)), 870,
                              140, 50, 60, kHAlignCenter, kFont, 60, TColor(0.066f, 0.164f, 0.074f, 1.0f), false);
    if (mRemainingLabel)
        mRemainingLabel->SetName("remaining");
    AddText(this, GameString("outline_golden", GameString("selecting_grapequality")), 820, 5, 300, 32,
            kHAlignLeft | kVAlignTop, kFont, 32, black, false);
    AddText(this, GameString("outline_golden", GameString("selecting_next")), 880, 90, 60, 25, kHAlignCenter, kFont,
            25, black, false);
}

// Playing ----------------------------------------------------------------------

void TSelectingGrapes::Start()
{
    // Without this, the first Tick would charge the board for all the time the clock ran before
    // the game started.
    if (TClock* clock = GetGameClock())
        mLastTime = clock->GetTime();
    // Silences the player's own music so that it does not sound together with the game's.
    if (TPlayerState* player = GetPlayerState())
        player->GetMusicPlayer().SetPaused(true);
    if (mMusic)
        mMusic->Play(true);
}

void TSelectingGrapes::Tick()
{
    // This return leaves mLastTime as it was, so the time since the last tick is not lost but goes
    // to the board with the next step. With a last time of 1000 and a next full tick at 1032, the
    // board gets 32 ms.
    if (HostAsksPause()) {
        ShowPause();
        return;
    }
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
    TClock* clock = GetGameClock();
    // Without a clock the time stands still and the board is stepped by 0.
    const int now = clock ? clock->GetTime() : mLastTime;
    if (mBoard)
        mBoard->Update(now - mLastTime);
    mLastTime = now;
    WriteRemaining();
}

int TSelectingGrapes::GetResult() const
{
    // Quitting outranks the stars already earned.
    if (mAbandoned)
        return -1;
    return mBoard ? mBoard->GetStars() : 0;
}

void TSelectingGrapes::WriteRemaining()
{
    if (mRemainingLabel && mBoard)
        mRemainingLabel->SetText(TString::Format(kRemainingFormat, std::max(mBoard->GetRemaining(), 0)));
}

void TSelectingGrapes::WriteSwaps()
{
    if (mSwapCountLabel)
        mSwapCountLabel->SetText(TString::Format("x %d", mSwapsLeft));
}

void TSelectingGrapes::SetSwapMode(bool on)
{
    // Switching on sets just the flag; the swap cursor is set where the button press is handled.
    // Switching off also restores the normal cursor.
    mSwapMode = on;
    if (!on)
        SetPlatformCursor(kCursor);
}

void TSelectingGrapes::DecrementSwaps()
{
    // No lower limit is kept here. The swap button is what refuses to start a swap once the count
    // has reached zero.
    mSwapsLeft -= 1;
    WriteSwaps();
}

void TSelectingGrapes::RefillSwaps()
{
    mSwapsLeft = mTotalSwaps;
    WriteSwaps();
}

void TSelectingGrapes::UpdateClock(int elapsed)
{
    // A time past the total is ignored, so the dial is never given a negative share, and after the
    // end it keeps its last position.
    if (!mBoard || !mClock || elapsed > mBoard->GetTotalGameTime() || mBoard->GetState() == TSelectingBoard::kFinished)
        return;
    const int total = mBoard->GetTotalGameTime();
    // Guards the division. The dial gets the share of time left: 30000 of 120000 ms gives 0.75.
    if (total > 0)
        mClock->Update(1.0f - float(double(elapsed) / double(total)));
}

TString TSelectingGrapes::Describe() const
{
    if (!mBoard)
        return TString();
    return TString::Format("state=%d stars=%d swaps=%d board=%s", mBoard->GetState(), int(mBoard->GetStars()),
                           mSwapsLeft, mBoard->Describe('/').c_str());
}

// Pause and end ----------------------------------------------------------------

void TSelectingGrapes::ShowPause()
{
    if (mMusic)
        mMusic->SetPaused(true);
    // Bound before the dialog opens, so that the name is in place when the pause script runs.
    if (lua_State* L = MainScriptState())
        LuaBindMember(L, "Resume", this, &TSelectingGrapes::Resume);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->DoDialog("scripts/pause.lua", TString(), TString(), TString());
}

void TSelectingGrapes::Resume()
{
    if (mMusic)
        mMusic->SetPaused(false);
}

void TSelectingGrapes::QuitToWinery()
{
    // Set before the message goes out, so that GetResult already gives -1 when it is handled.
    mAbandoned = true;
    if (mMusic)
        mMusic->Stop();
    SendGameMessage(this, kGameSelectingOver);
}

void TSelectingGrapes::ShowFinish()
{
    // The screen is a shade with the result panel as its child. Showing it does not end the game:
    // the message for that is sent when the button named finish_selecting is pressed.
    TImage* shade = Picture("backgrounds/shade");
    if (mFinishSound)
        mFinishSound->Play(false);
    if (mMusic)
        mMusic->Stop();
    if (TCarreer* career = TCarreer::GetInstance())
        career->PlayEventJingle(TCarreer::kJingleEndMinigame);
    if (!(shade = AdoptChild(this, shade)))
        return;
    TImage* panel = Picture("minigame3/final_resume.png");
    // Centres the panel by its texture: one 624 wide in the 1024 wide window starts at 200.
    if (const auto& texture = panel->GetTexture())
        panel->MoveTo((GetWidth() - int(texture->GetWidth())) / 2, (GetHeight() - int(texture->GetHeight())) / 2);
    panel = AdoptChild(shade, panel);
    if (!panel)
        return;
    // Taken before anything is added to the panel, so the captions are centred on the picture
    // itself.
    const int width = panel->GetWidth();
    const TColor black(0.0f, 0.0f, 0.0f, 1.0f);
    AddText(panel, GameString("finished_selecting"), 0, 60, width, 60, kHAlignCenter | kVAlignCenter, kFont, 30,
            black, false);
    const int stars = mBoard ? mBoard->GetStars() : 0;
    // With no stars the rating and its text are left out, and just the title and the button
    // appear.
    if (stars > 0) {
        TString letters;
        // One letter per possible star, earned ones first: three stars give "bbbaa".
        for (int star = 0; star < 5; ++star)
            letters += star < stars ? "b" : "a";
        AddText(panel, GameString("outline_orange", letters), 0, 150, width, 50, kHAlignCenter,
                "fonts/wineclass.mvec", 50, TColor(0.9f, 0.87f, 0.28f, 1.0f), true);
        AddText(panel, GameString("finished_selecting_txt", TString::Format("%d", stars)), 0, 100, width, 60,
                kHAlignCenter | kVAlignCenter, kFont, 25, black, false);
    }
    auto* ok = static_cast<TShadowedButton*>(TShadowedButton::Create());
    ok->Build("minigame3/button_ok", TString(), 2, TString(), 0.67f, 1.0f, 5);
    ok->SetSound(TButton::kClickSound, kClickSound);
    ok->MoveTo(120, 228);
    ok->SetName("finish_selecting");
    AdoptChild(panel, ok);
    panel->FitToChildren();
}

// Input --------------------------------------------------------------------------

bool TSelectingGrapes::OnMessage(TMessage* message)
{
    if (!message || message->mType != kButtonPress)
        return false;
    const TString& name = message->mName;
    if (name == "swap") {
        // The press only opens swap mode and costs nothing yet; the count goes down through
        // DecrementSwaps. A refused press still counts as handled. During a tutorial the button is
        // ignored, as the script works the board directly.
        if (!mTutorial && mSwapsLeft > 0 && mBoard && mBoard->TakesRequests()) {
            mSwapMode = true;
            SetPlatformCursor(kSwapCursor);
        }
        return true;
    }
    if (name == "remix") {
        if (!mTutorial && mBoard && mBoard->TakesRequests())
            mBoard->StartRemix();
        return true;
    }
    if (name == "finish_selecting") {
        // The same message as quitting sends, but mAbandoned is still false, so the result is the
        // number of stars.
        SendGameMessage(this, kGameSelectingOver);
        return true;
    }
    if (name == "close_message") {
        ShowPause();
        return true;
    }
    if (name == "skip_tutorial") {
        if (mBoard)
            mBoard->EndTutorial();
        return true;
    }
    return false;
}

bool TSelectingGrapes::OnMouseDown(const TPoint& point)
{
    if (mBoard)
        mBoard->OnMouseDown(point);
    return true;
}

bool TSelectingGrapes::OnMouseUp(const TPoint& point)
{
    (void)point;
    if (mBoard)
        mBoard->OnMouseUp();
    return true;
}

bool TSelectingGrapes::OnMouseMove(const TPoint& point)
{
    if (mBoard)
        mBoard->OnMouseMove(point);
    return true;
}

bool TSelectingGrapes::OnMouseButton(const TPoint& point, int code)
{
    (void)point;
    if (code != kRightButtonDown)
        return false;
    // Swap mode ends in any case, but the board's selection is cancelled only while it takes
    // requests, so that a running move is not disturbed. The click is consumed even outside swap
    // mode.
    if (mSwapMode) {
        SetSwapMode(false);
        if (mBoard && mBoard->TakesRequests())
            mBoard->CancelSwap();
    }
    return true;
}

bool TSelectingGrapes::OnKeyDown(uint8_t key, int modifiers)
{
    (void)modifiers;
    if (key != kEscape && key != kPauseKey)
        return false;
    ShowPause();
    return true;
}

// Drawing ------------------------------------------------------------------------

void TSelectingGrapes::Draw()
{
    // One 2D block holds all three, painted back to front: background, board, dial.
    DrawIn2d([this] {
        RenderSprite2d(mBackground);
        if (mBoard)
            mBoard->Draw();
        if (mClock)
            mClock->Draw();
    });
}

void TSelectingGrapes::PostDraw()
{
    if (mTutorial)
        RenderSprite2d(mCursorSprite);
}

// The tutorial -------------------------------------------------------------------

void TSelectingGrapes::RunTutorial()
{
    RunTutorialScript(kTutorialScript);
}

void TSelectingGrapes::RunTutorialScript(const TString& file)
{
    // The check for a running script also protects the saved globals: a second pass would store
    // the tutorial's own functions as if they were the earlier values.
    if (!mTutorial || !mBoard || mTutorialScript)
        return;
    mTutorialScript = CreateTutorialThread();
    if (!mTutorialScript)
        return;
    lua_State* L = mTutorialScript->GetState();
    // The engine's own "DestroyWindow" (and whatever else these names held)
    // comes back when the game goes.
    for (const char* name : kTutorialGlobals) {
        // All names are saved before the first one is bound. luaL_ref takes the value off the
        // stack, so the stack does not grow over the loop.
        lua_getglobal(L, name);
        mSavedGlobals.emplace_back(name, luaL_ref(L, LUA_REGISTRYINDEX));
    }
    mBoard->BindTutorial(L);
    LuaBindMember(L, "EnableTutorial", this, &TSelectingGrapes::EnableTutorial);
    if (TPlatform* platform = TPlatform::GetInstance()) {
        LuaBindMember(L, "SetMouseVisible", platform, &TPlatform::SetMouseVisible);
        mTutorialBound = true;
    }
    LuaBindMember(L, "CreateWindow", this, &TSelectingGrapes::CreateWindow);
    LuaBindMember(L, "DestroyWindow", this, &TSelectingGrapes::DestroyWindow);
    // A script that fails is only logged; the thread and the bindings stay until they are cleaned
    // up as after a normal run.
    if (!mTutorialScript->RunScript(file))
        DebugLog("TSelectingGrapes: %s did not run", file.CStr());
}

void TSelectingGrapes::DeleteTutorialScript()
{
    delete mTutorialScript;
    // Cleared so that the destructor can call this again after an earlier deletion.
    mTutorialScript = nullptr;
}

void TSelectingGrapes::CreateWindow(const char* file)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || !file)
        return;
    manager->RunScriptFile(this, file);
    // Looked up after the script has run, since the script is what creates the window; null if it
    // made none of that name.
    mTutorialWindow = FindChild("tutorial_minigame2", -1);
}

void TSelectingGrapes::DestroyWindow()
{
    if (!mTutorialWindow)
        return;
    TWindowManager* manager = TWindowManager::GetInstance();
    // A copy, because RemoveChild changes the window's own list during the loop. Only the children
    // go: the window itself stays, and so does the pointer to it.
    const std::vector<TWindow*> children = mTutorialWindow->GetChildren();
    for (TWindow* child : children) {
        mTutorialWindow->RemoveChild(child);
        // The manager puts the deletion off, so a child that is still in use further up the call
        // is not destroyed under it. Without a manager it is deleted at once.
        if (manager)
            manager->DeleteLater(child);
        else
            delete child;
    }
}

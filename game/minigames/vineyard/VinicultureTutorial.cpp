// The vineyard's first round in a career: a script leads the player through
// the needs of the first row with a hand that glides over the screen. The
// game paces the script by its tick: the script yields after each step, and
// is resumed once its wait is over and the hand has arrived.
#include "minigames/vineyard/TViniculture.h"

#include "core/base/DebugLog.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/scripthost/TScript.h"
#include "core/windows/TButton.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/app/TPlatform.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

#include <cmath>

namespace {

constexpr const char* kTutorialScript = "scripts/tutorial_minigames/viniculture.lua";
constexpr const char* kSkipButtonScript = "scripts/tutorial_minigames/viniculture_skip_button.lua";
constexpr const char* kTutorialWindow = "tutorial_minigame1";
constexpr const char* kHandPicture = "cursor/spritecursor";
// Pixels a tick: at 32 ms a tick the hand covers roughly 220 pixels a second.
constexpr float kGlideStep = 7.0f;
// Must be at least half of kGlideStep, or the hand could step back and forth over its target
// without arriving. From 5.1 pixels away a step of 7 lands 1.9 beyond, which is near enough to
// snap.
constexpr float kSnapDistance = 5.0f;
// The rows that the tutorial holds back: the lesson shows the first.
constexpr int kTutorialRows = 3;

}  // namespace

// Bound for the script as well, so switching off only clears the flags. The script may be the
// caller and must outlive the call; TutorialStep deletes it on a later tick.
void TViniculture::EnableTutorial(bool on)
{
    mTutorial = on;
    // Only the rows that exist: a vineyard of fewer rows has fewer to hold.
    for (int row = 0; row < std::min(mRowCount, kTutorialRows); ++row)
        mRows[size_t(row)]->SetTutorial(on);
    if (!on)
        return;
    TWindowManager* manager = TWindowManager::GetInstance();
    if (manager)
        manager->RunScriptFile(this, kSkipButtonScript);
    mSkipButton = WindowCast<TButton>(FindChild("skip_tutorial", -1));
}

// Outside a career, or once the game has been played, no thread is created and mTutorialScript is
// left as it was.
void TViniculture::RunTutorial()
{
    if (GetCurrentGameMode() != kCareerMode || GetProfileManager()->AlreadyPlayedMinigame(kVineyardGame))
        return;
    RunTutorialScript(kTutorialScript);
}

void TViniculture::RunTutorialScript(const TString& file)
{
    mTutorialScript = CreateTutorialThread();
    if (!mTutorialScript)
        return;
    // The bindings must be in place first, because the script can call them as soon as it runs.
    BindTutorialFunctions();
    // A failure is only logged and the thread is kept. If mTutorial is still false, the next
    // TutorialStep cleans up and the timed game begins.
    if (!mTutorialScript->RunScript(file))
        DebugLog("TViniculture: the tutorial %s did not run", file.CStr());
}

void TViniculture::BindTutorialFunctions()
{
    lua_State* L = MainScriptState();
    if (!L)
        return;
    // Saved once only: on a second call the global would already be the game's own binding, and
    // the script's function would be lost.
    if (!mScriptDestroyWindow) {
        lua_getglobal(L, "DestroyWindow");
        mScriptDestroyWindow = std::make_unique<TLuaObjectWrapper>(L);
    }
    LuaBindMember(L, "CreateWindow", this, &TViniculture::CreateTutorialWindow);
    LuaBindMember(L, "DestroyWindow", this, &TViniculture::DestroyTutorialWindow);
    LuaBindMember(L, "SetMouseVisible", this, &TViniculture::SetMouseVisible);
    LuaBindMember(L, "CreateNeed", this, &TViniculture::CreateNeed);
    LuaBindMember(L, "DoTask", this, &TViniculture::DoTask);
    LuaBindMember(L, "CheckTask", this, &TViniculture::CheckTask);
    LuaBindMember(L, "Sleep", this, &TViniculture::Sleep);
    LuaBindMember(L, "InitSpriteCursor", this, &TViniculture::InitSpriteCursor);
    LuaBindMember(L, "MoveMouseTo", this, &TViniculture::MoveMouseTo);
    LuaBindMember(L, "EnableCursor", this, &TViniculture::EnableCursor);
    LuaBindMember(L, "CompleteSeedbed", this, &TViniculture::CompleteSeedbed);
    LuaBindMember(L, "CreateGrapes", this, &TViniculture::CreateGrapes);
    LuaBindMember(L, "MouseClick", this, &TViniculture::MouseClick);
    LuaBindMember(L, "EnableTutorial", this, &TViniculture::EnableTutorial);
}

// Each tick does one thing, in this order: clean up after a finished lesson, move the hand, count
// down the wait, or resume the script. A Sleep given together with MoveMouseTo thus starts
// counting only after the hand has arrived.
void TViniculture::TutorialStep()
{
    if (!mTutorial && mTutorialScript) {
        TutorialCleanUp();
        return;
    }
    if (!mTutorial)
        return;
    if (mGliding) {
        const float dx = mCursorTarget.x - mCursorPosition.x;
        const float dy = mCursorTarget.y - mCursorPosition.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // This branch also catches a distance of 0, which the division below could not take.
        if (distance <= kSnapDistance) {
            mCursorPosition = mCursorTarget;
            mGliding = false;
        } else {
            // The offset is scaled to a length of kGlideStep. With dx 30 and dy 40 the distance is
            // 50, so the hand moves 4.2 across and 5.6 down.
            mCursorPosition.x += dx / distance * kGlideStep;
            mCursorPosition.y += dy / distance * kGlideStep;
        }
        if (mHandCursor) {
            mHandCursor->mDrawSpec.mMatrix.m[2][0] = mCursorPosition.x;
            mHandCursor->mDrawSpec.mMatrix.m[2][1] = mCursorPosition.y;
        }
        return;
    }
    // Sleep(2) uses up two ticks here, and the third resumes the script.
    if (mWaitTicks != 0) {
        --mWaitTicks;
        return;
    }
    if (mTutorialScript)
        mTutorialScript->Resume(0);
}

// The timed game starts when the lesson is over.
void TViniculture::TutorialCleanUp()
{
    // Clearing the pointer also keeps TutorialStep from coming here again on the next tick.
    delete mTutorialScript;
    mTutorialScript = nullptr;
    // Taken from its parent before it is deleted, so that the parent keeps no pointer to a dead
    // child.
    if (mTutorialWindow) {
        if (TWindow* parent = mTutorialWindow->GetParent())
            parent->RemoveChild(mTutorialWindow);
        delete mTutorialWindow;
        mTutorialWindow = nullptr;
    }
    if (mSkipButton)
        mSkipButton->SetFlags(mSkipButton->GetFlags() & ~kWindowVisible);
    mHandCursor.reset();
    if (TModalWindow* modal = GetModal())
        modal->SetFocusWindow(this);
    mSelectedTool = kNeedNone;
    // The time spent in the lesson must not count in the rating.
    mElapsed = 0;
    // Starts at 1 because the first row may already be growing and is handled below. Rows from
    // index 3 on were not held back by EnableTutorial and are left alone.
    for (int row = 1; row < std::min(mRowCount, kTutorialRows); ++row)
        mRows[size_t(row)]->CreateNeed(kNeedSeed);
    // A lesson skipped early may leave the first row bare, or with needs
    // that it marked as given to the worker without a task: the player
    // could then never finish the row. It asks for its seeds, and those
    // needs wait for the player again.
    if (TSeedbed* first = GetRow(0)) {
        if (first->GetStage() == kStageBare && !first->IsComplete())
            first->CreateNeed(kNeedSeed);
        // A queued need that does have a task stays queued, since the worker will still come for
        // it.
        for (int kind = kNeedWater; kind < kNeedKinds; ++kind)
            if (first->GetNeedState(kind) == kNeedQueued && !HasTask(0, kind))
                first->UnqueueNeed(kind);
    }
}

bool TViniculture::HasTask(int row, int kind) const
{
    // The null check is needed for mCurrentTask, which is empty while the worker has no task.
    auto matches = [&](const VineyardTask* task) { return task && task->row == row && task->kind == kind; };
    if (matches(mCurrentTask.get()))
        return true;
    for (const auto& task : mQueue)
        if (matches(task.get()))
            return true;
    return false;
}

// Leaves the script and the emptied window in place; with mTutorial false, the next TutorialStep
// passes them to TutorialCleanUp.
void TViniculture::SkipTutorial()
{
    if (mSkipButton)
        mSkipButton->SetFlags(mSkipButton->GetFlags() & ~kWindowVisible);
    if (mTutorialWindow)
        mTutorialWindow->DeleteChildren();
    mTutorial = false;
    for (int row = 0; row < std::min(mRowCount, kTutorialRows); ++row)
        mRows[size_t(row)]->SetTutorial(false);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        if (TWindowScript* script = manager->GetScript())
            script->DoLuaString("DisplayDialog{'scripts/tutorialmodalh.lua', body='tutorial_viniculture_finish'}");
}

// The script file builds the window as a child of the game, and it is then found by its fixed
// name. The later calls accept null if there is none.
void TViniculture::CreateTutorialWindow(TString file)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptFile(this, file);
    mTutorialWindow = FindChild(kTutorialWindow, -1);
}

// Only the contents go. The window itself stays, so mTutorialWindow remains valid until
// TutorialCleanUp deletes it.
void TViniculture::DestroyTutorialWindow()
{
    if (mTutorialWindow)
        mTutorialWindow->DeleteChildren();
}

void TViniculture::SetMouseVisible(bool visible)
{
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->SetMouseVisible(visible);
}

void TViniculture::CreateNeed(TString need)
{
    if (TSeedbed* row = GetRow(0))
        row->CreateNeed(NeedKindByName(need));
}

// Gives the worker a task but does not mark the need on the row as queued; CheckTask does that
// part. A lesson stopped between the two can leave a marked need without a task, which
// TutorialCleanUp puts right.
void TViniculture::DoTask(TString need)
{
    auto task = std::make_unique<VineyardTask>();
    task->kind = NeedKindByName(need);
    task->seedTag = 1;
    task->row = 0;
    task->step = kTaskChooseWay;
    mQueue.push_back(std::move(task));
}

void TViniculture::CheckTask(TString need)
{
    // Puts back the plain hand after MouseClick has given it a tool's picture.
    if (mHandCursor)
        mHandCursor->SetTexture(TTexture::Get(kHandPicture, 0));
    const int kind = NeedKindByName(need);
    if (kind != kNeedNone)
        if (TSeedbed* row = GetRow(0))
            row->QueueNeed(kind);
}

// The position is held twice, in the sprite's matrix for drawing and in mCursorPosition for the
// glide, and both must be set alike or the first step would make the hand jump.
void TViniculture::InitSpriteCursor(int x, int y)
{
    mHandCursor = TSprite::Create(10, TTexture::Get(kHandPicture, 0));
    mHandCursor->mDrawSpec.mAlpha = 0.8f;
    mHandCursor->mDrawSpec.mMatrix.m[2][0] = float(x);
    mHandCursor->mDrawSpec.mMatrix.m[2][1] = float(y);
    mCursorPosition = TVec2(float(x), float(y));
    mGliding = false;
}

// Only sets the target; TutorialStep does the moving and holds the script until the hand arrives.
// A call during a glide bends it towards the new target.
void TViniculture::MoveMouseTo(int x, int y)
{
    mCursorTarget = TVec2(float(x), float(y));
    mGliding = true;
}

void TViniculture::EnableCursor(bool on)
{
    if (mHandCursor)
        mHandCursor->SetVisible(on);
}

void TViniculture::CompleteSeedbed()
{
    if (TSeedbed* row = GetRow(0))
        row->Complete();
}

void TViniculture::CreateGrapes()
{
    if (TSeedbed* row = GetRow(0))
        row->CreateGrapes();
}

// Only shows a click: it plays the sound and changes the hand's picture, without selecting a tool
// or queueing a task. A name outside the table leaves the picture as it is.
void TViniculture::MouseClick(TString tool)
{
    if (mQueueSound)
        mQueueSound->Play(false);
    const struct {
        const char* tool;
        const char* picture;
    } pictures[] = {
        {"water", "minigame1/cursors/sprite_water"},   {"seed", "minigame1/cursors/sprite_seeds"},
        {"fertilizer", "minigame1/cursors/sprite_fertilizer"}, {"hoe", "minigame1/cursors/sprite_hoe"},
        {"trim", "minigame1/cursors/sprite_trim"},
    };
    for (const auto& entry : pictures)
        if (tool == entry.tool && mHandCursor)
            mHandCursor->SetTexture(TTexture::Get(entry.picture, 0));
}

/*
 * Runs the vineyard round as a window. A click with a tool in hand puts a task in mQueue and marks
 * the row's need as queued; each Tick then moves the worker, the current task and the rows, in
 * that order. StepTask leads one task at a time through shed and row by waiting for the worker to
 * be idle, and EndCurrentTask picks the next. When the last row is complete, a closing task ends
 * the round and mElapsed gives the result. Setup must come before the first Tick, because it makes
 * the worker and the rows.
 */
#include "minigames/vineyard/TViniculture.h"

#include "career/TCarreer.h"
#include "core/base/DebugLog.h"
#include "core/base/TMessage.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/scripthost/TScript.h"
#include "core/windows/TButton.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TStringTable.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "state/DataFile.h"
#include "state/GameMessages.h"
#include "state/GrapeCatalog.h"
#include "state/TMusicPlayer.h"
#include "state/TPlayerState.h"

#include <algorithm>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr const char* kButtonsScript = "scripts/gui/vineyardbuttons.lua";
constexpr const char* kRipeningScript = "scripts/gui/vineyard_ripening.lua";
constexpr const char* kPauseScript = "scripts/pause.lua";
constexpr const char* kArrowCursor = "cursor/cursor";
constexpr const char* kExitButton = "abandon_viniculture";
constexpr const char* kFinishButton = "finish_viniculture";
constexpr int kFrameY = 687;
constexpr int kFrameX = 9;
constexpr int kFiveRowsExitX = 110;

// The tool bar's buttons, their tools and cursors.
struct ToolButton {
    const char* name;
    int tool;
    const char* cursor;
    // A second press of a tool already picked keeps it.
    bool keepsPick;
};
// OnMessage finds an entry by its button's name and SelectTool by its tool; a tool without an
// entry here cannot be picked.
const ToolButton kTools[] = {
    {"grapeseeds", kNeedSeed, "minigame1/cursors/seeds", false},
    {"fertilizer", kNeedFertilizer, "minigame1/cursors/fertilizer", true},
    {"trim", kNeedTrim, "minigame1/cursors/trim", true},
    {"hoe", kNeedHoe, "minigame1/cursors/hoe", true},
    {"water", kNeedWater, "minigame1/cursors/water", false},
};

void Place(TSprite& sprite, float x, float y)
{
    sprite.mDrawSpec.mMatrix.m[2][0] = x;
    sprite.mDrawSpec.mMatrix.m[2][1] = y;
}

// Without a platform or a string table the label itself is the text.
TString Label(const TString& label)
{
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    return strings ? strings->GetString(label) : label;
}

}  // namespace

TWindow* TViniculture::Create()
{
    return new TViniculture();
}

TViniculture::TViniculture()
{
    SetName("viniculture");
    mQueueSound = TSound::Get("audio/sfx/minigame_vineyard/need_queued.ogg", false, 0);
    mRowDoneSound = TSound::Get("audio/sfx/minigame_vineyard/seedbed_ok.ogg", false, 0);
    mFinishSound = TSound::Get("audio/sfx/minigame_selecting/finish.ogg", false, 0);
    mAmbience = TSound::Get("audio/sfx/minigame_vineyard/farm.ogg", false, 0);
    mBackground = TSprite::Create(0, TTexture::Get("minigame1/background", 0));
    mBackground->mDrawSpec.mFlags = kDrawSpecOrigin;
    mRect = TRect(0, 0, kWidth, kHeight);
    mPlayerSeedTag = TCharacter::kNoSeedTag;
    // Bound for the whole life of the window, unlike Resume, which ShowPause binds when it is
    // needed. The destructor unbinds both.
    if (lua_State* L = MainScriptState())
        LuaBindMember(L, "QuitToWinery", this, &TViniculture::QuitToWinery);
    mScene = "italy";
}

TViniculture::~TViniculture()
{
    // The scripts lose their way into this object first, before the parts that the bound functions
    // use are taken down.
    UnbindScriptFunctions();
    delete mTutorialScript;
    mTutorialScript = nullptr;
    mQueue.clear();
    mCurrentTask.reset();
    // The worker goes before the rows, since he holds a plain pointer to the row he works on.
    mWorker.reset();
    for (auto& row : mRows) {
        if (row)
            row->Release();
        row.reset();
    }
    for (const auto& sound : {mRowDoneSound, mFinishSound})
        if (sound)
            sound->Stop();
    // The shared effects go back to the platform's time with the game.
    if (TFxSpriteAnimTask* task = FindFxAnimTask())
        if (task->GetClock() && task->GetClock() == ModalClock())
            task->SetClock(nullptr);
}

// Every global that the game bound in the main script (its own, the pause's
// and the tutorial's) answers a script that kept it with an error.
void TViniculture::UnbindScriptFunctions()
{
    lua_State* L = MainScriptState();
    if (L)
        LuaUnbindObject(L, this);
    // The saved DestroyWindow is put back after the unbinding, so that it is what the global ends
    // up with. The reset makes a second call skip this.
    if (L && mScriptDestroyWindow) {
        mScriptDestroyWindow->Push();
        lua_setglobal(L, "DestroyWindow");
    }
    mScriptDestroyWindow.reset();
}

// Null when the window is in no modal; Setup then hands that null to the worker, the rows and the
// effects.
TClock* TViniculture::ModalClock() const
{
    TModalWindow* modal = GetModal();
    return modal ? &modal->GetClock() : nullptr;
}

// Any index outside the rows in play gives null, so callers test the result instead of the index.
TSeedbed* TViniculture::GetRow(int index) const
{
    return index >= 0 && index < mRowCount ? mRows[size_t(index)].get() : nullptr;
}

int TViniculture::RowX(int index, int rowCount)
{
    // The shift keeps the rows centred on 498: three stand at 354, 498 and 642, four run from 282
    // to 714, five from 210 to 786.
    const int shift = rowCount == 3 ? 0 : rowCount == 4 ? -72 : -144;
    return 144 + 144 * index + shift + 210;
}

TPoint TViniculture::RowClickPoint(int index) const
{
    return TPoint{RowX(index, mRowCount), kRowY};
}

// Set-up ---------------------------------------------------------------------

void TViniculture::Setup(const TWineLot& lot, bool tutorial)
{
    Setup(int(lot.mKind.mBlend));
    if (tutorial)
        EnableTutorial(true);
}

void TViniculture::LoadWinerySettings()
{
    // These defaults hold when the file or the scene's entry in it is not found.
    mRowCount = 3;
    mGrape = "nebbiolo";
    TDataFile file(mWineriesFile, "data");
    const TXmlNode* data = file.GetTop();
    const TXmlNode* winery = data ? data->FindChild(mScene) : nullptr;
    if (!winery)
        return;
    const int rows = winery->GetAttribute("seedbed_rows").ToInt();
    // The count indexes mRows and mRowStatus, so it is held to the size the vineyard can take.
    mRowCount = std::clamp(rows, 0, kMaxRows);
    if (mRowCount != rows)
        DebugLog("TViniculture: %s has %d seedbed rows; the vineyard plays %d", mScene.CStr(), rows, mRowCount);
    mGrape = winery->GetAttribute("grape");
}

void TViniculture::Setup(int blend)
{
    (void)blend;  // the winery's grape, not the blend's, grows here
    if (TModalWindow* modal = GetModal())
        modal->SetFocusWindow(this);
    LoadWinerySettings();
    for (int row = 0; row < mRowCount; ++row)
        mRowStatus[row] = RowStatus();
    // BuildRows hangs the rows on this root without a check, so it has to exist by then.
    mSpriteRoot = TSprite::Create(0, nullptr);
    BuildLayout();
    BuildRows();
    mWorker = std::make_unique<TCharacter>();
    mWorker->SetClock(ModalClock());
    mSpriteRoot->AddChild(mWorker->GetSprite());
    mFrontOverlay = TSprite::Create(0, TTexture::Get("minigame1/front_overlay", 0));
    mFrontOverlay->mDrawSpec.mFlags = kDrawSpecOrigin;
    mSpriteRoot->AddChild(mFrontOverlay);
    for (int row = 0; row < mRowCount; ++row)
        mSpriteRoot->AddChild(mRows[size_t(row)]->GetNeedHolder());
    mSelectedTool = kNeedNone;
    if (TFxSpriteAnimTask* task = GetFxAnimTask())
        task->SetClock(ModalClock());
    // Only loaded here; Start plays it, and so has to follow Setup for the music to be heard.
    mMusic = TSound::Get("audio/music/bg_vineyard.ogg", false, kMusicGroup);
}

void TViniculture::BuildLayout()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager)
        return;
    // The script makes the buttons, so the exit button can be looked up only after it has run.
    manager->RunScriptFile(this, kButtonsScript);
    // With five rows the board's last card stands where the plaque would:
    // it goes to the board's other end.
    if (TWindow* exit = FindChild(kExitButton, -1))
        if (mRowCount == kMaxRows)
            exit->MoveTo(kFiveRowsExitX, kHeight - 50);
}

void TViniculture::BuildRows()
{
    const uint8_t grape = GetGrapeKindId(mGrape);
    for (int index = 0; index < mRowCount; ++index) {
        auto row = std::make_unique<TSeedbed>();
        const int x = RowX(index, mRowCount);
        row->SetPosition(float(x), float(kRowY));
        row->SetClock(ModalClock());
        // The place on the path where he stops for this row: the first of three rows, at 354,
        // gives 214.
        row->SetWalkTargetX(x - 140);
        // The holder hangs on the shared root, not on the row's, so the row's position is added to
        // its own offset: 94 becomes 448 for a row at 354.
        Place(*row->GetNeedHolder(), row->GetNeedHolder()->mDrawSpec.mMatrix.m[2][0] + float(x),
              row->GetNeedHolder()->mDrawSpec.mMatrix.m[2][1] + float(kRowY));
        mSpriteRoot->AddChild(row->GetRoot());
        row->SetGrapeKind(grape);
        mRows[size_t(index)] = std::move(row);
    }
}

// Start, tick and end -----------------------------------------------------------

void TViniculture::PlayLooping(const std::shared_ptr<TSound>& sound)
{
    if (sound)
        sound->Play(true);
}

void TViniculture::SetSoundsPaused(bool paused)
{
    for (const auto& sound : {mMusic, mAmbience})
        if (sound)
            sound->SetPaused(paused);
}

void TViniculture::Start()
{
    mElapsed = 0;
    // The player's own music is silenced so that it does not sound over the vineyard's.
    if (TPlayerState* player = GetPlayerState())
        player->GetMusicPlayer().SetPaused(true);
    PlayLooping(mMusic);
    PlayLooping(mAmbience);
}

void TViniculture::Tick()
{
    // Nothing below runs on a tick that opens the pause, so that tick does not count in mElapsed
    // either.
    if (HostAsksPause()) {
        ShowPause();
        return;
    }
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
    TutorialStep();
    // The worker moves before the tasks are looked at, so a task sees in the same tick that he has
    // become idle.
    if (mWorker)
        mWorker->Update();
    UpdateTasks();
    for (int row = 0; row < mRowCount; ++row)
        mRows[size_t(row)]->Update(kTickMs);
    int complete = 0;
    for (int row = 0; row < mRowCount; ++row)
        complete += mRows[size_t(row)]->IsComplete() ? 1 : 0;
    // A task that is already done replaces the one in hand, so the next UpdateTasks goes straight
    // to EndCurrentTask, which sees mFinished and closes the round. The flag also keeps this from
    // happening twice.
    if (complete == mRowCount && !mFinished) {
        auto last = std::make_unique<VineyardTask>();
        last->kind = kNeedNone;
        last->seedTag = 0;
        last->step = kTaskDone;
        mCurrentTask = std::move(last);
        mFinished = true;
    }
    mElapsed += kTickMs;
}

void TViniculture::UpdateRipeningFrames()
{
    for (int index = 0; index < mRowCount; ++index) {
        TSeedbed& row = *mRows[size_t(index)];
        RowStatus& status = mRowStatus[index];
        status.ripening = row.IsRipening();
        if (!status.ripening)
            continue;
        // The frame is built once, on the first tick that finds the row ripening; later ticks
        // change only its text.
        if (!status.frameShown) {
            BuildRipeningFrame(index);
            status.frameShown = true;
        }
        TText* text = GetRipeningText(index);
        if (row.GetRipeningTimeLeft() > 0) {
            // At least 1, to keep the division below from dividing by zero. With 60000 ms in all
            // and 45000 left, the frame shows 25.
            const int time = std::max(row.GetRipeningTime(), 1);
            const int percent = (row.GetRipeningTime() - row.GetRipeningTimeLeft()) * 100 / time;
            const char* format = "%d<font size=\"16\">%c</font>";
            if (row.GetShownNeedCount() == 1)
                format = "<outline color='fb9217' size='1'>%d<font size=\"16\">%c</font></outline>";
            else if (row.GetShownNeedCount() == 2)
                format = "<outline color='e4260d' size='1'>%d<font size=\"16\">%c</font></outline>";
            if (text)
                text->SetText(TString::Format(format, percent, '%'));
        } else {
            // A ripe row comes this way on each tick, so the row remembers that its sound was
            // played.
            if (!row.IsSoundPlayed()) {
                if (mRowDoneSound)
                    mRowDoneSound->Play(false);
                row.SetSoundPlayed();
            }
            if (text)
                text->SetText("<outline color=\"33aa33\" size=1>OK!</outline>");
        }
    }
}

// Null when the row has no frame yet, or when its script made no text of that name; callers check.
TText* TViniculture::GetRipeningText(int row) const
{
    auto found = mRipeningTexts.find(row);
    return found == mRipeningTexts.end() ? nullptr : found->second;
}

// The frame under a ripening row: the grape, its name and how ripe it is.
void TViniculture::BuildRipeningFrame(int row)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager)
        return;
    // Centres the frames on 519 for each number of rows: three start at 369, 519 and 669, four run
    // from 294 to 744, five from 219 to 819.
    const int base = mRowCount == 3 ? 360 : mRowCount == 4 ? 285 : 210;
    auto* frame = new TWindow();
    frame->SetName(TString::Format("ripening_%d", row));
    AddChild(frame, true);
    frame->MoveTo(kFrameX + 150 * row + base, kFrameY);
    const GrapeKind* grape = GetGrapeKind(GetGrapeKindId(mGrape));
    TString name = grape ? Label(grape->mName) : TString();
    // Only the first space becomes a line break: "pinot noir" turns into "pinot<br>noir", and any
    // later space stays.
    const int space = name.Find(" ");
    if (space >= 0)
        name = name.Mid(0, space) + "<br>" + name.Mid(space + 1);
    // The script takes no arguments: the picture and the name go in as globals, which must be set
    // before it runs.
    if (TWindowScript* script = manager->GetScript()) {
        script->SetGlobalString("gRipeningGrape", grape ? TString("grapes/") + grape->mName : TString());
        script->SetGlobalString("gRipeningName", TString("#") + name);
    }
    manager->RunScriptFile(frame, kRipeningScript);
    frame->FitToChildren();
    mRipeningTexts[row] = WindowCast<TText>(frame->FindChild("ripening_percent", -1));
    if (TText* text = mRipeningTexts[row])
        text->SetText(TString::Format("%d<font size=\"16\">%c</font>", 0, '%'));
}

void TViniculture::UpdateTasks()
{
    UpdateRipeningFrames();
    // A task taken from the queue here makes its first step on the next tick.
    if (!mCurrentTask) {
        if (!mQueue.empty()) {
            mCurrentTask = std::move(mQueue.front());
            mQueue.pop_front();
        }
        return;
    }
    StepTask(*mCurrentTask);
}

void TViniculture::StepTask(VineyardTask& task)
{
    TCharacter& worker = *mWorker;
    // Read once, before any command below changes the worker's state.
    const bool idle = worker.GetState() == kWorkerIdle;
    // The round's closing task belongs to no row, so a done task does not look one up.
    TSeedbed* row = task.step == kTaskDone ? nullptr : GetRow(task.row);
    switch (task.step) {
    case kTaskChooseWay: {
        // For seeds the right tool is not enough: the tag he carries must be the task's too, or he
        // goes back to the shed for it.
        const bool holdsTool =
            worker.GetTool() == task.kind && (task.kind != kNeedSeed || worker.GetSeedTag() == task.seedTag);
        if (holdsTool && row) {
            // For water he stops 107 further right: at 321 instead of 214 for the first of three
            // rows.
            worker.WalkTo(float(row->GetWalkTargetX() + (task.kind == kNeedWater ? 107 : 0)));
            task.step = kTaskToRow;
        } else {
            worker.WalkTo(float(kShedX));
            task.step = kTaskToShed;
        }
        break;
    }
    case kTaskToShed:
        if (idle) {
            worker.EnterToolShed(task.kind);
            // Has to follow EnterToolShed, which clears the tag.
            if (task.kind == kNeedSeed)
                worker.TakeSeedTag(task.seedTag);
            task.step = kTaskInShed;
        }
        break;
    case kTaskInShed:
        // He now holds the task's tool, so the way is chosen again and this time leads to the row.
        if (idle)
            task.step = kTaskChooseWay;
        break;
    case kTaskToRow:
        if (idle) {
            // The row may have ripened while he walked, which removes its needs; the task is then
            // dropped without any work.
            if (row && row->GetNeedState(task.kind) == kNeedQueued) {
                worker.Work(row);
                task.step = kTaskWorking;
            } else {
                task.step = kTaskDone;
            }
        }
        break;
    case kTaskWorking:
        if (idle)
            task.step = kTaskDone;
        break;
    case kTaskDone:
        // This frees the task that the reference names, so nothing may touch it afterwards.
        EndCurrentTask();
        break;
    default:
        // A step no task takes: the task is of no use.
        task.step = kTaskDone;
        break;
    }
}

void TViniculture::EndCurrentTask()
{
    mCurrentTask.reset();
    // The closing branch: the result is worked out before Finish, which stores it and hands it to
    // the dialog.
    if (mFinished) {
        CancelQueue();
        DropTool();
        mWorker->Stop();
        mResult = ComputeResult();
        Finish();
        return;
    }
    // Tasks whose need is no longer queued are thrown away from the front until one is found that
    // can still be served.
    while (!mQueue.empty()) {
        const VineyardTask& front = *mQueue.front();
        TSeedbed* row = GetRow(front.row);
        if (row && row->GetNeedState(front.kind) == kNeedQueued)
            break;
        mQueue.pop_front();
    }
    if (mQueue.empty()) {
        // He goes to his stop animation only when nothing follows; otherwise the next task takes
        // over and starts on the next tick.
        mWorker->Stop();
        return;
    }
    mCurrentTask = std::move(mQueue.front());
    mQueue.pop_front();
}

// Only waiting tasks are dropped, and their needs become pending, so they can be clicked again.
// The task in hand goes on.
void TViniculture::CancelQueue()
{
    for (const auto& task : mQueue)
        if (TSeedbed* row = GetRow(task->row))
            row->UnqueueNeed(task->kind);
    mQueue.clear();
}

int TViniculture::ComputeResult()
{
    return VineyardResultConfig::Read().GrapesFor(mElapsed);
}

namespace {
// Outlives the window, so the round can be read after the game has closed. Finish alone writes it:
// a round that is quit leaves the one before.
TViniculture::Round gLastRound;
}

TViniculture::Round TViniculture::GetLastRound()
{
    return gLastRound;
}

TString TViniculture::DescribeRows() const
{
    TString rows;
    for (int index = 0; index < mRowCount; ++index) {
        const TSeedbed& row = *mRows[size_t(index)];
        const TPoint at = ClientToScreen(RowClickPoint(index));
        TString needs;
        for (int kind : row.GetNeedList()) {
            // The kind picks the letter, and taking 32 off turns it into a capital for a queued
            // need. A row with water pending and seed queued reads "x,y:wS", one without needs
            // "x,y:-".
            const char letter = " wsfht"[kind];
            needs += TString::Format("%c", row.GetNeedState(kind) == kNeedQueued ? letter - 32 : letter);
        }
        rows += TString::Format("%s%d,%d:%s", rows.IsEmpty() ? "" : " ", at.x, at.y,
                                needs.IsEmpty() ? "-" : needs.CStr());
    }
    return rows;
}

void TViniculture::Finish()
{
    gLastRound = Round{mElapsed, mResult};
    if (mFinishSound)
        mFinishSound->Play(false);
    if (mMusic)
        mMusic->Stop();
    if (TCarreer* career = TCarreer::GetInstance())
        career->PlayEventJingle(TCarreer::kJingleEndMinigame);
    if (TWindowManager* manager = TWindowManager::GetInstance()) {
        if (TWindowScript* script = manager->GetScript()) {
            // Parts of a second are dropped: 125000 ms become 125 seconds and read "2:05".
            const int seconds = mElapsed / 1000;
            script->SetGlobalString("gVinicultureTime", TString::Format("%d:%02d", seconds / 60, seconds % 60));
            script->SetGlobalNumber("gVinicultureResult", mResult);
        }
        manager->RunScriptString(this, "DisplayDialog{'scripts/finish_viniculture_minigame.lua'}");
    }
    // Carries the finish button's name, which OnMessage, outside a tutorial, answers with
    // kGameVineyardOver.
    SendMessage(new TMessage(kButtonPress, TString(kFinishButton)));
}

// Pause and quit -----------------------------------------------------------------

void TViniculture::ShowPause()
{
    SetSoundsPaused(true);
    // Bound before the dialog opens, so that its script finds Resume when the player goes on.
    if (lua_State* L = MainScriptState())
        LuaBindMember(L, "Resume", this, &TViniculture::Resume);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->DoDialog(kPauseScript, TString(), TString(), TString());
}

void TViniculture::Resume()
{
    SetSoundsPaused(false);
}

void TViniculture::QuitToWinery()
{
    // Clears the outcome before the game is told that the vineyard is over, so a round that is
    // quit leaves no result behind.
    mFinished = false;
    mResult = 0;
    for (const auto& sound : {mMusic, mAmbience})
        if (sound)
            sound->Stop();
    SendGameMessage(this, kGameVineyardOver);
}

// Input -----------------------------------------------------------------------------

void TViniculture::SetCursor(const char* picture)
{
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->SetCursor(TTexture::GetSimple(picture), 1, 1, false);
}

void TViniculture::DropTool()
{
    mSelectedTool = kNeedNone;
    SetCursor(kArrowCursor);
}

void TViniculture::SelectTool(int tool)
{
    for (const ToolButton& button : kTools)
        if (button.tool == tool) {
            if (button.keepsPick && mSelectedTool == tool)
                return;
            mSelectedTool = tool;
            SetCursor(button.cursor);
        }
}

bool TViniculture::OnMouseDown(const TPoint& point)
{
    // The hit masks are not part of the sprite tree, so the root's placement is handed to the test
    // by hand.
    const TDrawSpec rootSpec = mSpriteRoot ? mSpriteRoot->mDrawSpec : TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0);
    for (int index = 0; index < mRowCount && mSelectedTool != kNeedNone; ++index) {
        TSeedbed& row = *mRows[size_t(index)];
        // Only a pending need takes a click. One that is already queued is passed over, so a need
        // never gets two tasks from clicks.
        if (row.GetNeedState(mSelectedTool) != kNeedPending || !row.GetHitMask() ||
            !row.GetHitMask()->HitTest(point, rootSpec, 128, -1))
            continue;
        auto task = std::make_unique<VineyardTask>();
        task->kind = mSelectedTool;
        task->seedTag = mPlayerSeedTag;
        task->row = index;
        task->step = kTaskChooseWay;
        mQueue.push_back(std::move(task));
        // Marks the need as queued, the state that StepTask and EndCurrentTask look for before
        // they let the worker serve it.
        row.QueueNeed(mSelectedTool);
        break;
    }
    // A click uses up the tool whether it hit a row or not. It comes after the loop, which still
    // reads mSelectedTool.
    DropTool();
    return true;
}

bool TViniculture::OnMouseButton(const TPoint& point, int code)
{
    (void)point;
    if (code != 1)
        return false;
    CancelQueue();
    return true;
}

bool TViniculture::OnKeyDown(uint8_t key, int modifiers)
{
    (void)modifiers;
    // 27 is the code of the Escape key.
    if (key != 27 && key != 'P')
        return false;
    ShowPause();
    return true;
}

bool TViniculture::OnMessage(TMessage* message)
{
    if (message->mType != kButtonPress)
        return false;
    const TString& name = message->mName;
    // Tested before the tutorial branch, so the exit button opens the pause during a lesson as
    // well.
    if (name == kExitButton) {
        ShowPause();
        return true;
    }
    // In a lesson only the skip button is answered here; tool buttons and the finish message get
    // false.
    if (mTutorial) {
        if (name == "skip_tutorial") {
            SkipTutorial();
            return true;
        }
        return false;
    }
    if (name == kFinishButton) {
        SendGameMessage(this, kGameVineyardOver);
        return true;
    }
    for (const ToolButton& button : kTools)
        if (name == button.name) {
            SelectTool(button.tool);
            return true;
        }
    return false;
}

// Drawing --------------------------------------------------------------------------

void TViniculture::Draw()
{
    if (!TRenderer::HasInstance())
        return;
    TRenderer* renderer = TRenderer::GetInstance();
    const bool began = renderer->Begin2d();
    const TDrawSpec identity(TVec2(0, 0), 1.0f, 1.0f, 0);
    if (mBackground)
        mBackground->Render(identity, -1);
    if (mSpriteRoot)
        mSpriteRoot->Render(identity, -1);
    // Ends only a 2D pass that this call began; one that was not begun here is left alone.
    if (began)
        renderer->End2d();
}

void TViniculture::PostDraw()
{
    // The hand belongs to the tutorial alone, so in an ordinary round no 2D pass is begun for it.
    if (!mTutorial || !mHandCursor || !TRenderer::HasInstance())
        return;
    TRenderer* renderer = TRenderer::GetInstance();
    const bool began = renderer->Begin2d();
    mHandCursor->Render(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
    if (began)
        renderer->End2d();
}

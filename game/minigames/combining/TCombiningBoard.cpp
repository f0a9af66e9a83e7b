// The press board's rules: the tuning, the lines and their queue, the
// cycle, the press check, the wait, combos, the player's swaps and the end.
#include "minigames/combining/TCombiningBoard.h"

#include "core/animation/TAnimatedSprite.h"
#include "core/base/DebugLog.h"
#include "core/scripthost/LuaBinding.h"
#include "core/sprites/TTextSprite.h"
#include "core/windows/TButton.h"
#include "core/windows/TWindowScript.h"
#include "core/xml/TXmlNode.h"
#include "minigames/combining/TPressureGauge.h"
#include "platform/app/TPlatform.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "state/GrapeCatalog.h"
#include "state/TWinery.h"

#include <algorithm>

namespace {

constexpr const char* kCursorPicture = "cursor/cursor";
constexpr const char* kSwapCursorPicture = "cursor/swapcursor";
// A rejected press row sinks this far below row 10's top.
constexpr float kSinkY = 680.0f;

}  // namespace

// One generator serves the whole program: it is built on the first call, and its sequence carries
// on from call to call until something reseeds it.
TRandom& CombiningBoardGenerator()
{
    static TRandom generator;
    return generator;
}

TCombiningConfig LoadCombiningConfig(const TString& file)
{
    TCombiningConfig config;
    TXmlNode root("cfgfile");
    root.LoadFile(file);
    const TXmlNode* node = root.FindChild("config");
    if (!node) {
        DebugLog("LoadCombiningConfig: no \"config\" in %s; the defaults hold", file.CStr());
        return config;
    }
    // Reads one child's text as a whole number. It stores whatever comes back, so once "config" is
    // found the defaults set in the struct no longer apply to these keys.
    const auto read = [node](const char* key) { return node->GetChildText(key).ToInt(); };
    config.minwaittime = read("minwaittime");
    config.medwaittime = read("medwaittime");
    config.maxwaittime = read("maxwaittime");
    config.dropspeed = read("dropspeed");
    config.initialgrapelines = read("initialgrapelines");
    config.combo = read("combo");
    config.productivitybonus = read("productivitybonus");
    config.wineJetParticles = read("wineJetParticles");
    config.steamStrongParticles = read("steamStrongParticles");
    config.steamWeakParticles = read("steamWeakParticles");
    // A combo divides the run's length: a file without one would divide by 0.
    if (config.combo < 1) {
        DebugLog("LoadCombiningConfig: combo %d taken as 1", config.combo);
        config.combo = 1;
    }
    // CheckPress divides by this count only while mLinesDropped is below it, so 0 is a valid
    // setting that never reaches the division.
    config.initialgrapelines = std::max(config.initialgrapelines, 0);
    return config;
}

// The sprites must leave their parent here, because the parent holds its own list of children and
// would go on showing grapes whose line is gone. Empty slots are skipped.
TGrapeLine::~TGrapeLine()
{
    for (std::unique_ptr<TGrapePiece>& piece : mPieces) {
        if (!piece)
            continue;
        const TSpriteRef& sprite = piece->GetSprite();
        if (sprite && sprite->GetParent())
            sprite->GetParent()->RemoveChild(sprite);
        // The arrow calls the grape's own Release(). The unique_ptr still owns the grape and
        // deletes it when mPieces is destroyed after this body.
        piece->Release();
    }
}

// Lines ----------------------------------------------------------------------

TVec2 TCombiningBoard::CellPosition(int row, int column) const
{
    // Columns count from right to left: column 0 stands at mOrigin.x and column 2 stands 120
    // pixels to its left. Row 10 lies 600 pixels below row 0. OnClick and GetCellRect measure
    // columns from the right edge for the same reason.
    return TVec2(float(mOrigin.x - kCell * column), float(mOrigin.y + kCell * row));
}

// The grapes stand in recipe order and at no real place yet. EnqueueLine mixes them, and
// PlaceOnBoard gives them a cell and a position.
TGrapeLineRef TCombiningBoard::MakeRecipeLine() const
{
    auto line = std::make_unique<TGrapeLine>(mCount);
    for (int k = 0; k < mCount; ++k)
        line->Slot(k) = std::make_unique<TGrapePiece>(mRecipe[size_t(k)], TVec2(0, 0));
    return line;
}

// Call this only while mElapsed is at most kRefillTime. Past that time EnqueueLine takes nothing,
// so the count would not rise and the loop would not end unless the queue was already full.
// StepState tests the time before it calls.
void TCombiningBoard::FillQueue()
{
    while (mQueueCount < kQueueSize)
        EnqueueLine(MakeRecipeLine());
}

// Takes ownership of the line in any case: an accepted line moves into the queue, and a refused
// one is destroyed with its grapes when the parameter goes out of scope.
void TCombiningBoard::EnqueueLine(TGrapeLineRef line)
{
    if (!line)
        return;
    if (mQueueCount >= kQueueSize || mElapsed > kRefillTime)
        return;  // the line and its grapes go
    const int n = mQueueCount;
    mQueue[size_t(n)] = std::move(line);
    // Grapes change places among the waiting lines, the new one included,
    // so the queue always holds whole recipes while a line holds a mix.
    TRandom& generator = CombiningBoardGenerator();
    for (int k = 0; k < mCount; ++k) {
        const int i = generator.Range(0, n);
        const int j = generator.Range(0, mCount - 1);
        std::swap(mQueue[size_t(n)]->Slot(k), mQueue[size_t(i)]->Slot(j));
    }
    mQueueCount = n + 1;
}

// The start and the target share the column's x, so a grape glides straight down from fromY to its
// cell. Only from here on is its sprite a child of the board.
void TCombiningBoard::PlaceOnBoard(TGrapeLine* line, int row, float fromY)
{
    for (int k = 0; k < mCount && k < line->GetCount(); ++k) {
        TGrapePiece* grape = line->Get(k);
        if (!grape)
            continue;
        grape->SetCell(TGrapeCell{k, row});
        const TVec2 cell = CellPosition(row, k);
        grape->SetTarget(cell);
        grape->SetPosition(TVec2(cell.x, fromY));
        if (grape->GetSprite())
            mBoard->AddChild(grape->GetSprite());
    }
}

// Takes the line in the highest used slot, not the one that has waited longest. With an empty
// queue row 0 is left empty, and that gap then travels down like a line.
void TCombiningBoard::DropLine()
{
    if (mQueueCount <= 0) {
        mRows[0].reset();
        return;
    }
    --mQueueCount;
    mRows[0] = std::move(mQueue[size_t(mQueueCount)]);
    // The start is one cell above row 0, so the new line slides in at the top while the others
    // move down a row.
    PlaceOnBoard(mRows[0].get(), 0, float(mOrigin.y - kCell));
}

void TCombiningBoard::MoveToCell(TGrapePiece* grape)
{
    grape->SetTarget(CellPosition(grape->GetRow(), grape->GetColumn()));
}

// Frees the press row, then moves each line down by one and sends its grapes gliding to their new
// cells. Row 0 ends up empty, ready for DropLine.
void TCombiningBoard::ShiftRowsDown()
{
    RemoveRow(kPressRow);
    mMoving = 1;
    // Goes from the bottom up so that each line has left its slot before the one above moves in.
    // From the top down, assigning row 0 to row 1 would destroy the line still held there.
    for (int r = kPressRow; r >= 1; --r) {
        mRows[size_t(r)] = std::move(mRows[size_t(r - 1)]);
        TGrapeLine* line = mRows[size_t(r)].get();
        if (!line)
            continue;
        for (int k = 0; k < line->GetCount(); ++k) {
            if (TGrapePiece* grape = line->Get(k)) {
                grape->SetCell(TGrapeCell{k, r});
                MoveToCell(grape);
            }
        }
    }
}

void TCombiningBoard::RemoveRow(int row)
{
    TGrapeLineRef& slot = mRows[size_t(row)];
    if (!slot)
        return;
    // mSelected is a plain pointer into a line. It has to be cleared before the line goes, as the
    // grape may be destroyed or mixed into the queue.
    if (mSelected && mSelected->GetRow() == row)
        Deselect();
    for (int k = 0; k < slot->GetCount(); ++k) {
        TGrapePiece* grape = slot->Get(k);
        if (grape && grape->GetSprite() && grape->GetSprite()->GetParent())
            grape->GetSprite()->GetParent()->RemoveChild(grape->GetSprite());
    }
    // The grapes return to the waiting lines if there is room and time; otherwise the line is
    // destroyed here. The sprites were taken off above because waiting lines are not drawn.
    EnqueueLine(std::move(slot));
    slot.reset();
}

// The lines exchange ownership of the two grapes, which themselves stay alive, so a selected
// grape's pointer remains valid. Rows and columns must be in range; an empty row makes the call do
// nothing.
void TCombiningBoard::SwapPieces(int rowA, int columnA, int rowB, int columnB)
{
    TGrapeLine* a = mRows[size_t(rowA)].get();
    TGrapeLine* b = mRows[size_t(rowB)].get();
    if (!a || !b)
        return;
    std::swap(a->Slot(columnA), b->Slot(columnB));
    const struct {
        TGrapePiece* grape;
        int row;
        int column;
    } moved[] = {{a->Get(columnA), rowA, columnA}, {b->Get(columnB), rowB, columnB}};
    // The grapes were looked up after the swap, so each one is paired with its new cell. Only the
    // target changes, which makes them glide across rather than jump.
    for (const auto& m : moved) {
        if (!m.grape)
            continue;
        m.grape->SetCell(TGrapeCell{m.column, m.row});
        MoveToCell(m.grape);
    }
}

bool TCombiningBoard::IsRecipeLine(const TGrapeLine* line) const
{
    if (!line)
        return false;
    std::vector<int> kinds;
    for (int k = 0; k < line->GetCount(); ++k)
        kinds.push_back(line->Get(k) ? line->Get(k)->GetKind() : -1);
    // Each recipe grape takes the first unused grape of its kind.
    const int used = GetGrapeKindCount();
    int found = 0;
    for (uint8_t wanted : mRecipe) {
        auto match = std::find(kinds.begin(), kinds.end(), int(wanted));
        if (match != kinds.end()) {
            *match = used;
            ++found;
        }
    }
    return found == mCount;
}

// The cycle ------------------------------------------------------------------

void TCombiningBoard::Step(int ms)
{
    // The tutorial does not use up play time. In a game the clock stops growing once it reaches
    // kPlayTime, and from then on the host is shown exactly that value.
    if (!mTutorial) {
        if (mElapsed < kPlayTime) {
            mElapsed += float(ms);
            mHost->UpdateClock(mElapsed);
        } else {
            mHost->UpdateClock(kPlayTime);
        }
    }
    if (mSkipButton)
        mSkipButton->SetFlags(!mTutorial && !mMoving && mState == kCombiningWait
                                  ? mSkipButton->GetFlags() | kWindowVisible
                                  : mSkipButton->GetFlags() & ~uint32_t(kWindowVisible));
    // The state runs before the grapes, so it sees the mMoving of the previous step, and any glide
    // it starts gets its first movement within this step.
    StepState(ms);
    StepPieces();
}

void TCombiningBoard::StepState(int ms)
{
    switch (mState) {
    case kCombiningCheck:
        mGoodPress = 0;
        CheckPress();
        break;
    case kCombiningNextCycle:
        if (mTutorial) {
            mState = kCombiningScript;
            break;
        }
        // Time alone does not end the game, since lines may still be coming down. Nor does an
        // empty row 9 alone, as the grid is also empty there while the first lines descend.
        if (mElapsed >= kPlayTime && !mRows[kPressRow - 1]) {
            mHost->ShowSummary();
            mState = kCombiningOver;
            break;
        }
        // A new wait starts from the full mWait, and falling through lets it begin in this same
        // step.
        mCountdown = mWait;
        mState = kCombiningWait;
        [[fallthrough]];
    case kCombiningWait:
        // With no wait (the start's first lines) the next line is due at
        // once: the gauge shows full rather than 0 / 0.
        if (mGauge)
            mGauge->SetValue(mWait > 0 ? 1.0f - mCountdown / mWait : 1.0f);
        mCountdown -= float(ms);
        if (mCountdown <= 0)
            mState = kCombiningDrop;
        break;
    case kCombiningDrop:
        // The order matters: the shift empties row 0, the refill makes sure a line is waiting, and
        // only then does DropLine fill row 0.
        ShiftRowsDown();
        // ShiftRowsDown has already updated the cells, so this catches a selected grape that just
        // moved from row 9 into the press, where the player can no longer swap it.
        if (mSelected && mSelected->GetRow() == kPressRow)
            Deselect();
        if (!mTutorial) {
            if (mElapsed <= kRefillTime)
                FillQueue();
            DropLine();
            ++mLinesDropped;
        }
        mState = kCombiningSettle;
        break;
    case kCombiningSettle:
        if (!mMoving)
            mState = kCombiningCheck;
        break;
    case kCombiningPress:
        StepPress();
        break;
    case kCombiningReject:
        // Waits until the row has finished sinking. MakeWine must come before RemoveRow because it
        // records the order of the grapes in the press row.
        if (!mMoving) {
            MakeWine();
            RemoveRow(kPressRow);
            mState = kCombiningNextCycle;
        }
        break;
    case kCombiningScript:
        StepScript();
        break;
    case kCombiningHandMove:
        StepHand();
        break;
    case kCombiningFlush:
        StepFlush();
        break;
    default:
        break;
    }
}

void TCombiningBoard::StepPieces()
{
    // Built anew each step: every grape on the board is stepped, and one still gliding is enough
    // to set it. The settle and reject states and the skip button wait for it to be 0.
    mMoving = 0;
    for (const TGrapeLineRef& line : mRows) {
        if (!line)
            continue;
        for (int k = 0; k < line->GetCount(); ++k)
            if (TGrapePiece* grape = line->Get(k); grape && grape->Step())
                mMoving = 1;
    }
    if (mSelected && mHighlight && mSelected->GetSprite())
        mHighlight->mDrawSpec.mMatrix = mSelected->GetSprite()->mDrawSpec.mMatrix;
}

void TCombiningBoard::CheckPress()
{
    TWineLot& lot = mHost->GetWineLot();
    // An empty press row is no recipe line and takes the reject path below. On an empty grid the
    // first line reaches row 10 at the eleventh drop, so the drops before it go that way.
    if (IsRecipeLine(mRows[kPressRow].get())) {
        mGoodPress = 1;
        ++lot.mQuantity;
        mHost->UpdateBottleLabel();
        if (mLinesDropped == mConfig.initialgrapelines)
            mWait = float(mConfig.maxwaittime);
        PreparePiston();
        mState = kCombiningPress;
        PlaySfx(mSquashGo);
        PlaySfx(mSteamOut);
        Fire(mSteamStrong, mConfig.steamStrongParticles);
        return;
    }
    mGoodPress = 0;
    // The wait relaxes toward the longest, and the first lines of a game
    // come faster, over initialgrapelines drops.
    mWait = mWait + (float(mConfig.maxwaittime) - mWait) * 0.4f;
    // With a longest wait of 3500 and 8 initial lines, a wait of 0 first relaxes to 1400; after
    // one drop it is scaled by 1/8 to 175. Later, a wait of 1500 relaxes to 2300 and then to 2780.
    if (mLinesDropped < mConfig.initialgrapelines)
        mWait = mWait * float(mLinesDropped) / float(mConfig.initialgrapelines);
    else if (mLinesDropped == mConfig.initialgrapelines)
        mWait = float(mConfig.maxwaittime);
    SinkBottomRow();
    mState = kCombiningReject;
    PlaySfx(mSteamIn);
    Fire(mSteamWeak, mConfig.steamWeakParticles);
}

void TCombiningBoard::SinkBottomRow()
{
    TGrapeLine* line = mRows[kPressRow].get();
    if (!line)
        return;
    // The target is measured from mOrigin.y, where row 10 already stands at 600, so the grapes
    // travel 80 pixels. The x stays that of their column.
    for (int k = 0; k < line->GetCount(); ++k)
        if (TGrapePiece* grape = line->Get(k))
            grape->SetTarget(TVec2(float(mOrigin.x - kCell * k), float(mOrigin.y) + kSinkY));
}

// Records the kinds by column, with 0 for a missing grape, so that the next pressed line can be
// compared with this one.
void TCombiningBoard::SnapshotBottomRow()
{
    const TGrapeLine* line = mRows[kPressRow].get();
    for (int k = 0; k < mCount; ++k)
        mSnapshot[size_t(k)] = line && line->Get(k) ? line->Get(k)->GetKind() : 0;
}

// Stricter than IsRecipeLine: the same kinds must stand in the same columns.
bool TCombiningBoard::BottomRowMatchesSnapshot() const
{
    const TGrapeLine* line = mRows[kPressRow].get();
    if (!line)
        return false;
    for (int k = 0; k < mCount; ++k)
        if (!line->Get(k) || line->Get(k)->GetKind() != mSnapshot[size_t(k)])
            return false;
    return true;
}

// Works by mState, so it must be called before the state changes. A press in the recorded order
// lengthens the run, a press in another order starts a run of one, and a reject ends it. The
// line's own bottle was already counted in CheckPress.
void TCombiningBoard::MakeWine()
{
    const int combo = mConfig.combo;
    if (mState == kCombiningPress && mRows[kPressRow] && mGoodPress && BottomRowMatchesSnapshot()) {
        // The run goes on.
        mHost->UpdateBottleLabel();
        ++mComboCount;
        // With a combo of 5, the 5th line of a run gives r = 0 and q = 1: lamp 5 lights and the
        // text becomes "2". The 6th gives r = 1 and clears lamps 2 to 5. The 10th gives q = 2 and
        // "3", and the text stays there for longer runs.
        const int r = mComboCount % combo;
        const int q = mComboCount / combo;
        if (r == 1 && mComboCount > combo)
            LampsOff({2, 3, 4, 5});
        else if (r >= 2 && r <= 4)
            Lamp(r, true);
        else if (r == 0) {
            Lamp(5, true);
            if (q == 1 || q == 2) {
                if (mSpeedAnim)
                    mSpeedAnim->Play("On");
                SetMultiplier(q == 1 ? "2" : "3");
            }
        }
        // The bonus grows with the run: with productivitybonus 1, the 5th line adds 1 bottle, the
        // 10th adds 2 and the 15th adds 3. The wait is medwaittime at the first level and
        // minwaittime from the second on.
        if (r == 0) {
            mWait = float(q == 1 ? mConfig.medwaittime : mConfig.minwaittime);
            mHost->GetWineLot().mQuantity += uint32_t(q * mConfig.productivitybonus);
            mHost->UpdateBottleLabel();
            mHost->ShowBonus(q);
            PlaySfx(mComboSound);
        }
        return;
    }
    if (mState == kCombiningPress) {
        // Another order starts a new run of one.
        SnapshotBottomRow();
        // Lamp 1 stays lit here, because the line that broke the old run is itself the first of
        // the new one. The reject branch below puts lamp 1 out as well.
        if (mComboCount > 1) {
            switch (mComboCount % combo) {
            case 0: LampsOff({5, 4, 3, 2}); break;
            case 2: LampsOff({2}); break;
            case 3: LampsOff({3, 2}); break;
            case 4: LampsOff({4, 3, 2}); break;
            default: break;
            }
        }
        if (mComboCount == 0)
            Lamp(1, true);
        SetMultiplier("1");
        mComboCount = 1;
        return;
    }
    if (mState == kCombiningReject) {
        SnapshotBottomRow();
        if (mComboCount >= 1) {
            switch (mComboCount % combo) {
            case 0: LampsOff({5, 4, 3, 2, 1}); break;
            case 1: LampsOff({1}); break;
            case 2: LampsOff({2, 1}); break;
            case 3: LampsOff({3, 2, 1}); break;
            case 4: LampsOff({4, 3, 2, 1}); break;
            default: break;
            }
        }
        mComboCount = 0;
        SetMultiplier("1");
    }
}

// Lamps are numbered from 1 here but stored from 0, and IsLampOn takes the stored index. The flag
// is kept even when there is no sprite.
void TCombiningBoard::Lamp(int lamp, bool on)
{
    mLampOn[size_t(lamp - 1)] = on;
    if (const auto& sprite = mLamps[size_t(lamp - 1)])
        sprite->Play(on ? "On" : "Off");
}

void TCombiningBoard::LampsOff(std::initializer_list<int> lamps)
{
    for (int lamp : lamps)
        Lamp(lamp, false);
}

void TCombiningBoard::SetMultiplier(const char* text)
{
    mMultiplier = text;
    if (mMultiplierSprite)
        mMultiplierSprite->SetText(mMultiplier);
}

// The player -----------------------------------------------------------------

// The board's own texture is the grid: grapes that glide in above the top
// row, or sink below the press, would move the cells away from the squares.
void TCombiningBoard::UpdateScreenRect()
{
    TRect bounds;
    mBoard->GetBounds(bounds, mRoot->mDrawSpec, 0);
    mScreenRect = bounds;
}

void TCombiningBoard::OnClick(const TPoint& point)
{
    if (mTutorial)
        return;
    // During a press the grapes of the press row run off the board: the
    // rectangle of the previous click stands.
    if (mState != kCombiningPress)
        UpdateScreenRect();
    const TRect& rect = mScreenRect;
    // The top cell is left out at once, since row 0 cannot be swapped. The other edges are
    // inclusive, so the row and column are checked again after the division.
    if (point.y < rect.top + kCell || point.y > rect.bottom || point.x < rect.left || point.x > rect.right)
        return;
    const int row = (point.y - rect.top) / kCell;
    // Counted from the right edge: with rect.right at 600, a click at x 470 gives 130 / 60, column
    // 2.
    const int column = (rect.right - point.x) / kCell;
    if (row < 1 || row > kPressRow - 1 || !mRows[size_t(row)])
        return;
    if (column < 0 || column >= mCount || !mRows[size_t(row)]->Get(column))
        return;
    // The second click swaps, whatever the distance between the two grapes. Clicking the selected
    // grape again swaps it with itself and so just deselects it. Deselect comes last because the
    // swap still reads mSelected.
    if (mSelected) {
        PlaySfx(mSwapSound);
        SwapPieces(row, column, mSelected->GetRow(), mSelected->GetColumn());
        Deselect();
    } else {
        PlaySfx(mSelectSound);
        SelectPiece(row, column);
    }
}

TRect TCombiningBoard::GetCellRect(int row, int column)
{
    UpdateScreenRect();
    const int right = mScreenRect.right - kCell * column;
    const int top = mScreenRect.top + kCell * row;
    return TRect(right - kCell, top, right, top + kCell);
}

void TCombiningBoard::SelectPiece(int row, int column)
{
    TGrapeLine* line = mRows[size_t(row)].get();
    if (!line || !line->Get(column))
        return;
    mSelected = line->Get(column);
    // Copying the matrix now puts the highlight on the grape at once; StepPieces then keeps it
    // there while the grape moves.
    if (mHighlight) {
        if (mSelected->GetSprite())
            mHighlight->mDrawSpec.mMatrix = mSelected->GetSprite()->mDrawSpec.mMatrix;
        mHighlight->SetVisible(true);
    }
    SetCursor(kSwapCursorPicture);
}

void TCombiningBoard::Deselect()
{
    mSelected = nullptr;
    if (mHighlight)
        mHighlight->SetVisible(false);
    SetCursor(kCursorPicture);
}

void TCombiningBoard::SetCursor(const char* picture)
{
    if (mTutorial)
        return;  // the tutorial's hand is a sprite; the mouse stays as it is
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->SetCursor(TTexture::GetSimple(picture), 1, 1, false);
}

void TCombiningBoard::SkipGrapeLine()
{
    if (mMoving || mState != kCombiningWait)
        return;
    if (mSkipButton)
        mSkipButton->SetFlags(mSkipButton->GetFlags() & ~uint32_t(kWindowVisible));
    // The cost can carry the clock past a limit: a skip at 52000 makes it 53300, beyond
    // kRefillTime, so the coming drop no longer refills the queue. The drop itself happens in the
    // next Step.
    mElapsed += float(kSkipCost);
    mState = kCombiningDrop;
}

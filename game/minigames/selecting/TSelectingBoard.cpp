/*
 * Plays the sorting table, where the player drags a path over touching garbage of one kind to
 * clear it away. Update drives a state machine: a scan finds the removable groups, the idle state
 * waits for input or a hint, and a released path is removed one cell per step before the next
 * scan. Swaps, remixes and the tutorial are further states of the same machine, so input counts
 * only in some of them. mTable owns the cells, while their sprites hang under mGridSprite and must
 * be moved along with them. Removed garbage earns stars; the last star or the clock ends the game.
 */
#include "minigames/selecting/TSelectingBoard.h"

#include "minigames/selecting/TSelectingGrapes.h"

#include "core/base/DebugLog.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"
#include "core/windows/TButton.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "shell/GameStrings.h"
#include "state/BlendCatalog.h"
#include "state/DataFile.h"
#include "state/GrapeCatalog.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

constexpr const char* kConfigFile = "minigame2/config.xml";
constexpr const char* kTablePicture = "minigame2/table.png";
constexpr const char* kHighlightPicture = "minigame2/highlight.png";
constexpr const char* kProgressPicture = "minigame2/yellow.png";
constexpr const char* kQualityPicture = "minigame2/quality_window.png";
constexpr const char* kStarPicture = "minigame2/full_star.png";
constexpr const char* kSkipButtonScript = "scripts/tutorial_minigames/selecting_skip_button.lua";
constexpr const char* kTimeBonusScript = "scripts/timebonus.lua";
constexpr const char* kSoundFolder = "audio/sfx/minigame_selecting/";

constexpr float kProgressBaseX = 772.0f;
constexpr float kProgressY = 39.0f;
constexpr float kStarStep = 38.0f;
// The progress indicator moves this far across a star's slot.
constexpr float kProgressTravel = 30.0f;

// Only one board is played at a time: its end is announced once.
bool gSelectingFinished = false;

// A static inside the function is made on first use, so a source can be set whatever the order in
// which other statics are built.
TSelectingBoard::SeedSource& Seeds()
{
    static TSelectingBoard::SeedSource source;
    return source;
}

uint32_t NextSeed()
{
    // Without a source the seed is the time in seconds, so two calls within the same second give
    // the same seed.
    return Seeds() ? Seeds()() : uint32_t(std::time(nullptr));
}

// A sprite of the picture with its top-left corner at (x, y).
TSpriteRef CornerSprite(const char* picture, float x, float y)
{
    // A null picture gives a bare sprite, used as a parent that only holds a place or as one whose
    // texture follows later.
    TSpriteRef sprite = TSprite::Create(0, picture ? TTexture::Get(picture, 0) : nullptr);
    sprite->mDrawSpec.mFlags |= kDrawSpecOrigin;
    sprite->mDrawSpec.mOrigin = TVec2(0.0f, 0.0f);
    sprite->mDrawSpec.mMatrix.m[2][0] = x;
    sprite->mDrawSpec.mMatrix.m[2][1] = y;
    return sprite;
}

void MoveSprite(const TSpriteRef& sprite, float x, float y)
{
    if (!sprite)
        return;
    sprite->mDrawSpec.mMatrix.m[2][0] = x;
    sprite->mDrawSpec.mMatrix.m[2][1] = y;
}

float SpriteX(const TSpriteRef& sprite)
{
    return sprite ? sprite->mDrawSpec.mMatrix.m[2][0] : 0.0f;
}

// The linear part back to the identity; the place stays.
void Unturn(const TSpriteRef& sprite)
{
    if (!sprite)
        return;
    // Besides the remix's rotation, this undoes the enlargement that SelectForSwap gives a chosen
    // cell.
    TMat3& matrix = sprite->mDrawSpec.mMatrix;
    matrix.m[0][0] = matrix.m[1][1] = 1.0f;
    matrix.m[0][1] = matrix.m[1][0] = 0.0f;
}

void RunInEffect(const TFxSpriteRef& effect, const char* text)
{
    // The text is run as Lua inside the effect's own script; the board uses it to raise the number
    // of particles still to be thrown.
    if (effect)
        if (TScript* script = effect->GetParticleSystem().GetScript())
            script->DoLuaString(text);
}

std::shared_ptr<TSound> BoardSound(const char* name)
{
    return TSound::Get(TString(kSoundFolder) + name, false, 0);
}

void StopSound(const std::shared_ptr<TSound>& sound)
{
    if (sound)
        sound->Stop();
}

int Threshold(const std::array<int, 5>& thresholds, int stars)
{
    // Beyond the fifth star nothing is left to earn.
    return stars >= 0 && stars < 5 ? thresholds[size_t(stars)] : 0;
}

}  // namespace

// Cells --------------------------------------------------------------------

TSelectingCell::TSelectingCell(int kind) : mKind(kind)
{
    mHighlight = TSprite::Create(-1, TTexture::Get(kHighlightPicture, 0));
    mHighlight->mDrawSpec.mFlags |= kDrawSpecOrigin;
    // An origin of (-1, -1) sets the picture one pixel right of and below the cell's corner.
    mHighlight->mDrawSpec.mOrigin = TVec2(-1.0f, -1.0f);
}

// The cell takes its own picture out of the grid, so resetting or overwriting a table entry is
// enough to clear it from the screen.
TSelectingCell::~TSelectingCell()
{
    if (mSprite)
        if (TSprite* parent = mSprite->GetParent())
            parent->RemoveChild(mSprite);
}

void TSelectingCell::SetHighlight(bool on)
{
    if (on == mHighlighted)
        return;
    mHighlighted = on;
    // The flag is set even for a cell without a picture, because paths and slides go by the flag,
    // not by the sprite.
    if (!mSprite)
        return;
    if (on)
        mSprite->AddChild(mHighlight);
    else
        mSprite->RemoveAllChildren();
}

// The place is relative to the grid sprite, not to the window. An unknown kind leaves mSprite
// null, so users of the sprite have to test it.
void TSelectingCell::CreateSprite(int x, int y)
{
    const GrapeKind* item = nullptr;
    if (mKind == kGrape) {
        item = GetGrapeKind(mGrape);
        if (!item)
            DebugLog("TSelectingCell: grape kind %d does not exist; the cell has no picture", int(mGrape));
    } else if (mKind == kGarbage) {
        item = GetGarbageKind(mGarbage);
        if (!item)
            DebugLog("TSelectingCell: garbage kind %d does not exist; the cell has no picture", int(mGarbage));
    }
    if (!item)
        return;
    mSprite = CornerSprite(nullptr, float(x), float(y));
    mSprite->SetTexture(TTexture::Get(item->mImageFile, 0));
    mSprite->SetLayer(10);
}

// Configuration --------------------------------------------------------------

TSelectingConfig LoadSelectingConfig()
{
    TSelectingConfig config;
    TDataFile file(kConfigFile, "config");
    const TXmlNode* top = file.GetTop();
    // Without the file the defaults of TSelectingConfig stand.
    if (!top)
        return config;
    auto read = [top](const char* key) { return top->GetChildText(key).ToInt(); };
    // The file counts the stars from 1, the array from 0: "garbage_to_remove_1" goes to index 0.
    for (int star = 0; star < 5; ++star)
        config.garbageToRemove[size_t(star)] = read(TString::Format("garbage_to_remove_%d", star + 1).CStr());
    config.totalGameTime = read("total_game_time");
    config.comboStart = read("combo_start_number");
    config.bonusStart = read("bonus_start_number");
    config.addBonus = read("add_bonus");
    config.rightParticles = read("rightParticles");
    config.botLeftParticles = read("botLeftParticles");
    config.topLeftParticles = read("topLeftParticles");
    config.totalSwapItems = read("total_swap_items");
    return config;
}

// The board ------------------------------------------------------------------

void TSelectingBoard::SetSeedSource(SeedSource source)
{
    // Has to be set before a board is made, because the constructor already draws seeds.
    Seeds() = std::move(source);
}

TSelectingBoard::TSelectingBoard(uint8_t blend, TSelectingGrapes* game)
{
    mSwapDoneSound = BoardSound("swap_done.ogg");
    mNewStarSound = BoardSound("new_star.ogg");
    mClickSound = BoardSound("click_grape.ogg");
    mItemRemovedSound = BoardSound("item_removed.ogg");
    mParticlesSound = BoardSound("item_particules.ogg");

    // The flag outlives a board, so a new one must clear it or its own end would never be
    // announced.
    gSelectingFinished = false;
    // The thresholds must be loaded before Fill places the progress indicator and before
    // mRemaining is worked out.
    LoadConfig();
    mRemoved = 0;
    mBlend = GetBlend(blend);
    mGame = game;

    mRootSprite = TSprite::Create(0, nullptr);
    mTableSprite = TSprite::Create(0, TTexture::Get(kTablePicture, 0));
    mTableSprite->mDrawSpec.mFlags |= kDrawSpecOrigin;
    float halfWidth = 0.0f, halfHeight = 0.0f;
    if (const auto& texture = mTableSprite->GetTexture()) {
        halfWidth = float(texture->GetWidth() / 2);
        halfHeight = float(texture->GetHeight() / 2);
    }
    // The origin is the table's centre so that a remix turns it about its middle. Placing it at
    // half its size puts the top-left corner at (0, 0).
    mTableSprite->mDrawSpec.mOrigin = TVec2(halfWidth, halfHeight);
    MoveSprite(mTableSprite, halfWidth, halfHeight);
    // The parent of the cell pictures, needed before Fill; moving it during a remix carries all
    // the cells along.
    mGridSprite = CornerSprite(nullptr, float(kGridX), float(kGridY));
    mRootSprite->AddChild(mTableSprite);
    mRootSprite->AddChild(mGridSprite);

    mProgressBaseX = kProgressBaseX;
    mProgressSprite = CornerSprite(kProgressPicture, kProgressBaseX, kProgressY);
    mQualityFrame = CornerSprite(kQualityPicture, 0.0f, 0.0f);
    mRootSprite->AddChild(mProgressSprite);
    mRootSprite->AddChild(mQualityFrame);
    mStars = 0;

    // Listed row by row without the masked corners; Scan and Shuffle walk this list instead of the
    // whole table.
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (!IsMasked(row, column))
                mPlayable.push_back(CellPos{row, column});

    // In a tutorial the table stays unmade: the lesson's script builds it through InitTable.
    if (!mGame || !mGame->IsTutorial()) {
        Fill();
    } else {
        mSleepTicks = 0;
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->RunScriptFile(mGame, kSkipButtonScript);
        mGame->SetSkipButton(WindowCast<TButton>(mGame->FindChild("skip_tutorial", -1)));
    }

    mRandom.Seed(NextSeed());
    mState = kScan;
    mElapsed = 0;
    mHintShown = false;
    // The iterator must point into mGroups or at its end from the start, since HideHint and
    // ShowHint compare it with the end.
    mHintGroup = mGroups.end();
    mRemaining = Threshold(mGarbageToRemove, 0) - mRemoved;
    MakeEffects();
    mLastChainLength = 0;
    if (lua_State* L = MainScriptState()) {
        // Lets scripts ask for the place of the last released path, which ReleaseChain stores.
        LuaBindMember(L, "getBonusX", this, &TSelectingBoard::GetBonusX);
        LuaBindMember(L, "getBonusY", this, &TSelectingBoard::GetBonusY);
    }
}

TSelectingBoard::~TSelectingBoard()
{
    // Removes the bindings first, so that no script can call into a board that is gone.
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
    // The cells go while the grid sprite that holds their pictures still exists.
    for (auto& row : mTable)
        for (auto& cell : row)
            cell.reset();
    for (const auto& sound : {mSwapDoneSound, mNewStarSound, mClickSound, mItemRemovedSound, mParticlesSound})
        StopSound(sound);
}

void TSelectingBoard::LoadConfig()
{
    const TSelectingConfig config = LoadSelectingConfig();
    mGarbageToRemove = config.garbageToRemove;
    // A copy of its own, because long paths add time to it during play.
    mTotalGameTime = config.totalGameTime;
    mComboStart = config.comboStart;
    mBonusStart = config.bonusStart;
    mAddBonus = config.addBonus;
    mRightParticles = config.rightParticles;
    mBotLeftParticles = config.botLeftParticles;
    mTopLeftParticles = config.topLeftParticles;
}

void TSelectingBoard::MakeEffects()
{
    // With a game the effects run on its clock; without one they keep their default.
    TClock* clock = mGame ? mGame->GetGameClock() : nullptr;
    auto container = [this, clock](const char* file, float x, float y) {
        TFxConteinerRef made = CreateFxContainer(0, file);
        if (clock)
            if (TFxSpriteAnimTask* task = made->GetTask())
                task->SetClock(clock);
        MoveSprite(made, x, y);
        mGridSprite->AddChild(made);
        return made;
    };
    mRightContainer = container("minigame2/fx/rightcontainer.lua", 700, 200);
    mTopLeftContainer = container("minigame2/fx/topleftcontainer.lua", 70, 50);
    mBotLeftContainer = container("minigame2/fx/botleftcontainer.lua", 70, 600);
    mRemixContainer = container("minigame2/fx/remix.lua", 385, 325);
    auto effect = [clock](const char* file, int layer, const TSpriteRef& parent) {
        TFxSpriteRef made = CreateFxSprite(layer, file);
        // These sprites share one animation task, whereas each container above brings its own.
        if (clock)
            if (TFxSpriteAnimTask* task = GetFxAnimTask())
                task->SetClock(clock);
        parent->AddChild(made);
        return made;
    };
    mRemoveBrownFx = effect("minigame2/fx/removebrown.lua", 50, mGridSprite);
    mRemoveBranchFx = effect("minigame2/fx/removebranch.lua", 50, mGridSprite);
    mNewStarFx = effect("minigame2/fx/newstar.lua", 0, mRootSprite);
}

bool TSelectingBoard::IsMasked(int row, int column)
{
    // Cuts the corners off the rectangle: two cells at each end of the outer rows and one at each
    // end of the rows next to them, three cells a corner.
    if (row == 0 || row == kRows - 1)
        return column <= 1 || column >= kColumns - 2;
    if (row == 1 || row == kRows - 2)
        return column == 0 || column == kColumns - 1;
    return false;
}

TSelectingCell* TSelectingBoard::CellAt(int row, int column) const
{
    // Answers null outside the table, so callers can probe a neighbour such as row - 1 without
    // testing the borders themselves. Masked places hold a cell of kind kEmpty once the table is
    // made.
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return nullptr;
    return mTable[size_t(row)][size_t(column)].get();
}

bool TSelectingBoard::PointToCell(const TPoint& point, CellPos& cell) const
{
    // Truncated toward zero: a point a little left of or above the table
    // still finds its first column or row.
    const int column = (point.x - kGridX) / kCellStep;
    const int row = (point.y - kGridY) / kCellStep;
    // Points outside the table and on the masked corners are refused, and the output is left
    // untouched. Callers may therefore use the cell at the returned place without a null test.
    const TSelectingCell* found = CellAt(row, column);
    if (!found || found->GetKind() == TSelectingCell::kEmpty)
        return false;
    cell = CellPos{row, column};
    return true;
}

TPoint TSelectingBoard::CellPoint(int row, int column)
{
    return TPoint{kCellStep * column + kGridX, kCellStep * row + kGridY};
}

bool TSelectingBoard::HasRecipe() const
{
    return mBlend && !mBlend->mRecipe.empty();
}

// Needs a recipe that is not empty. With three entries a draw of 0.7 gives 2.1 and so index 2; the
// minimum keeps a draw that rounds up to 3 inside the list. A grape listed twice comes up twice as
// often.
uint8_t TSelectingBoard::DrawGrape(TRandom& random) const
{
    const auto& recipe = mBlend->mRecipe;
    return recipe[std::min(recipe.size() - 1, size_t(random.NextDouble() * double(recipe.size())))];
}

// A new item of the kind at a position, its picture in the grid; a grape
// without a recipe to draw it from is garbage.
TSelectingCell* TSelectingBoard::NewItem(int kind, TRandom& random, int row, int column)
{
    if (kind == TSelectingCell::kGrape && !HasRecipe())
        kind = TSelectingCell::kGarbage;
    auto cell = std::make_unique<TSelectingCell>(kind);
    if (kind == TSelectingCell::kGrape) {
        cell->SetGrape(DrawGrape(random));
    } else {
        const int kinds = GetGarbageKindCount();
        // With two kinds, a draw of 0.6 gives 1.2 and so kind 1. When there are no kinds the index
        // becomes 0, not -1.
        cell->SetGarbage(uint8_t(std::min(std::max(kinds - 1, 0), int(random.NextDouble() * kinds))));
    }
    cell->CreateSprite(kCellStep * column, kCellStep * row);
    if (cell->GetSprite())
        mGridSprite->AddChild(cell->GetSprite());
    // An older cell at this place is destroyed by the assignment and takes its picture with it.
    // The pointer returned is only borrowed from the table.
    mTable[size_t(row)][size_t(column)] = std::move(cell);
    return mTable[size_t(row)][size_t(column)].get();
}

// Uses a generator of its own; mRandom serves the items that enter later.
void TSelectingBoard::Fill()
{
    TRandom random;
    random.Seed(NextSeed());
    mGrapeShare = 0.0f;
    mGrapeCount = 0;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            if (IsMasked(row, column)) {
                mTable[size_t(row)][size_t(column)] = std::make_unique<TSelectingCell>(TSelectingCell::kEmpty);
                continue;
            }
            int kind = TSelectingCell::kGarbage;
            // While grapes make up no more than a tenth of the playable cells, each cell is an
            // even draw between the two kinds; after that only garbage follows. With 100 playable
            // cells the eleventh grape would end the mixing. As rows are filled from the top, the
            // grapes gather in the upper ones.
            if (mGrapeShare <= 0.1f)
                kind = 1 + int(2.0 * random.NextDouble());
            // Without a recipe NewItem turns the grape into garbage, so it must not be counted
            // here.
            if (kind == TSelectingCell::kGrape && HasRecipe()) {
                ++mGrapeCount;
                mGrapeShare = float(mGrapeCount) / float(kPlayable);
            }
            NewItem(kind, random, row, column);
        }
    mTableMade = true;
    PlaceProgress();
}

// Builds the lesson's fixed table from the script's global "sT", in place of the random one made
// by Fill.
void TSelectingBoard::InitTable()
{
    for (auto& row : mTable)
        for (auto& cell : row)
            cell.reset();
    lua_State* L = MainScriptState();
    // Pushes a value even when the global is missing, so the pop at the end depends only on L.
    if (L)
        lua_getglobal(L, "sT");
    const bool table = L && lua_istable(L, -1);
    // Index into "sT", starting at 0 and raised only for playable cells: the script's list has no
    // entries for the masked corners.
    int counted = 0;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            if (IsMasked(row, column)) {
                mTable[size_t(row)][size_t(column)] = std::make_unique<TSelectingCell>(TSelectingCell::kEmpty);
                continue;
            }
            double value = 0.0;
            if (table) {
                lua_rawgeti(L, -1, counted);
                // A missing or non-numeric entry counts as 0, which means grape kind 0.
                value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0.0;
                lua_pop(L, 1);
            }
            ++counted;
            // Clamped while still a double, because converting a number outside the range of int
            // is undefined; NaN and infinity become 0.
            const int v = std::isfinite(value) ? int(std::clamp(value, -1e6, 1e6)) : 0;
            // The sign picks the kind: 3 is grape kind 3, -2 is garbage 0, and any other negative
            // number is garbage 1. Large grape numbers are capped at kNoGrapeKind, since 300 would
            // wrap to 44 in a uint8_t.
            auto cell = std::make_unique<TSelectingCell>(v >= 0 ? TSelectingCell::kGrape : TSelectingCell::kGarbage);
            if (v >= 0)
                cell->SetGrape(uint8_t(std::min(v, int(kNoGrapeKind))));
            else
                cell->SetGarbage(v == -2 ? 0 : 1);
            cell->CreateSprite(kCellStep * column, kCellStep * row);
            if (cell->GetSprite())
                mGridSprite->AddChild(cell->GetSprite());
            mTable[size_t(row)][size_t(column)] = std::move(cell);
        }
    if (L)
        lua_pop(L, 1);
    mTableMade = true;
}

// Steps ----------------------------------------------------------------------

void TSelectingBoard::Finish()
{
    // Both the clock and the last star can lead here; the flag lets ShowFinish run for the first
    // of them only.
    if (gSelectingFinished)
        return;
    gSelectingFinished = true;
    mState = kFinished;
    if (mGame)
        mGame->ShowFinish();
}

void TSelectingBoard::Update(int dt)
{
    const bool tutorial = mGame && mGame->IsTutorial();
    if (!tutorial) {
        // Time counts only outside the tutorial, so there neither the clock nor the hint delay
        // advances.
        mElapsed += dt;
        if (mElapsed >= mTotalGameTime && !gSelectingFinished) {
            Finish();
            mState = kFinished;
        }
        if (mGame)
            mGame->UpdateClock(mElapsed);
    }
    // Until there is a table only the tutorial's own states may run, because it is the lesson's
    // script that makes one.
    if (!mTableMade && mState != kTutorialScript && mState != kTutorialCursor)
        return;
    switch (mState) {
    case kScan:
        // A scan follows whatever has changed the table. It starts the hint delay afresh, then
        // hands over to the player or, in a lesson, back to the script.
        if (mElapsed <= mTotalGameTime) {
            Scan();
            mLastActionTime = mElapsed;
            mHintGroup = mGroups.begin();
            mState = tutorial ? kTutorialScript : kIdle;
        }
        break;
    case kIdle:
        // A hint needs both a long enough pause without action and a group to show.
        if (mElapsed - mLastActionTime > kHintDelay && !mGroups.empty()) {
            ShowHint();
            mHintTicks = kHintSteps;
            mState = kHint;
        }
        break;
    case kHint:
        // The hint is taken back before the iterator moves on, because HideHint restores the group
        // it points at. The next hint then shows the following group.
        if (mHintTicks == 0) {
            HideHint();
            if (mHintGroup != mGroups.end())
                ++mHintGroup;
            mLastActionTime = mElapsed;
            mState = kIdle;
        }
        --mHintTicks;
        break;
    case kRemoving:
        // One cell goes per update, so a path of five takes five updates, and EndOfPath runs on
        // the one after.
        if (mToRemove > 0)
            RemoveOne();
        else
            EndOfPath();
        break;
    case kDragging:
        // In a lesson the script does the dragging. Starting a path sets kDragging, and this
        // returns control so that the script can add the next cell.
        if (tutorial)
            mState = kTutorialScript;
        break;
    case kRemixNext:
    case kSwingOut:
    case kSwingBack:
    case kRemixDone:
    case kShuffle:
        Remix();
        break;
    case kTutorialScript:
        StepTutorialScript();
        break;
    case kTutorialCursor:
        StepCursor();
        break;
    default:
        break;
    }
}

void DrawIn2d(const std::function<void()>& draw)
{
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer)
        return;
    // Opens a 2D block only when none is open and closes only the one it opened, so a caller
    // already inside a block keeps it.
    const bool opened = !renderer->InBegin2d() && renderer->Begin2d();
    draw();
    if (opened)
        renderer->End2d();
}

void RenderSprite2d(const TSpriteRef& sprite)
{
    if (sprite)
        DrawIn2d([&] { sprite->Render(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1); });
}

void TSelectingBoard::Draw()
{
    RenderSprite2d(mRootSprite);
}

// Groups and hints -----------------------------------------------------------

void TSelectingBoard::Scan()
{
    // Masked places are marked as visited from the start, which keeps the flood out of them.
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            mVisited[size_t(row)][size_t(column)] = IsMasked(row, column) ? 1 : 0;
    mGroups.clear();
    for (const CellPos& at : mPlayable) {
        const TSelectingCell* cell = CellAt(at.row, at.column);
        if (!cell || cell->GetKind() != TSelectingCell::kGarbage)
            continue;
        // The mark is not tested here. A cell that already belongs to a group starts again, but
        // its neighbours are all marked, so its group has size 1 and is dropped below.
        mVisited[size_t(at.row)][size_t(at.column)] = 1;
        std::vector<CellPos> group{at};
        Flood(at.row, at.column, cell->GetGarbage(), group);
        // Three is also the shortest path OnMouseUp accepts, and any three connected cells contain
        // such a path.
        if (group.size() >= 3)
            mGroups.push_back(std::move(group));
    }
    // Refilling the vector invalidates the old iterator, so it has to be set again.
    mHintGroup = mGroups.begin();
}

// Collects the connected cells of one garbage kind by recursion, going up, down, left and right
// but not diagonally. Each cell is marked before the call goes deeper, so none is entered twice
// and the recursion ends.
void TSelectingBoard::Flood(int row, int column, uint8_t garbage, std::vector<CellPos>& group)
{
    static constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : kSteps) {
        const int r = row + step[0];
        const int c = column + step[1];
        const TSelectingCell* next = CellAt(r, c);
        if (!next || mVisited[size_t(r)][size_t(c)] || next->GetKind() != TSelectingCell::kGarbage ||
            next->GetGarbage() != garbage)
            continue;
        mVisited[size_t(r)][size_t(c)] = 1;
        group.push_back(CellPos{r, c});
        Flood(r, c, garbage, group);
    }
}

void TSelectingBoard::ShowHint()
{
    if (mGroups.empty())
        return;
    // After the last group the hints start over from the first.
    if (mHintGroup == mGroups.end())
        mHintGroup = mGroups.begin();
    for (const CellPos& at : *mHintGroup)
        if (TSelectingCell* cell = CellAt(at.row, at.column))
            if (cell->GetSprite())
                cell->GetSprite()->mDrawSpec.mAlpha = 0.5f;
    mHintShown = true;
}

// Has to run before the groups are rebuilt or the cells moved: it finds the faded cells only by
// the positions in the hinted group.
void TSelectingBoard::HideHint()
{
    if (mHintGroup != mGroups.end())
        for (const CellPos& at : *mHintGroup)
            if (TSelectingCell* cell = CellAt(at.row, at.column))
                if (cell->GetSprite())
                    cell->GetSprite()->mDrawSpec.mAlpha = 1.0f;
    mHintShown = false;
}

// Paths ------------------------------------------------------------------------

void TSelectingBoard::OnMouseDown(const TPoint& point)
{
    // In a lesson the player's mouse is ignored; the script calls the path and swap methods
    // itself.
    if (!mGame || mGame->IsTutorial())
        return;
    // Presses count only in two states. While a hint is showing, a path is being removed or a
    // remix runs, they are dropped.
    if (mState == kIdle) {
        if (mGame->IsSwapMode())
            SelectForSwap(point);
        else
            BeginChain(point);
    } else if (mState == kSwapSelected) {
        SwapWith(point);
    }
}

void TSelectingBoard::OnMouseMove(const TPoint& point)
{
    if (mState == kDragging)
        ExtendChain(point);
}

void TSelectingBoard::OnMouseUp()
{
    if (mState != kDragging)
        return;
    if (mChain.size() >= 3) {
        ReleaseChain();
    } else {
        // A path that is too short changes nothing on the table; only its highlights are taken
        // off.
        ClearChain();
        mState = kScan;
    }
}

void TSelectingBoard::BeginChain(const TPoint& point)
{
    CellPos at;
    if (!PointToCell(point, at))
        return;
    TSelectingCell* cell = CellAt(at.row, at.column);
    // Only garbage can start a path, and ExtendChain then holds the path to this kind.
    if (cell->GetKind() != TSelectingCell::kGarbage)
        return;
    PlayOnce(mClickSound);
    cell->SetHighlight(true);
    mChainKind = TSelectingCell::kGarbage;
    mChainGarbage = cell->GetGarbage();
    mChainGrape = cell->GetGrape();
    // The newest cell is kept at the front of the chain and the first one at the back.
    // ExtendChain, ReleaseChain and RemoveOne all rely on this order.
    mChain.assign(1, at);
    mState = kDragging;
}

void TSelectingBoard::ExtendChain(const TPoint& point)
{
    CellPos at;
    if (mChain.empty() || !PointToCell(point, at))
        return;
    TSelectingCell* cell = CellAt(at.row, at.column);
    if (cell->GetKind() != mChainKind)
        return;
    if (cell->IsHighlighted()) {
        // Without this test, a highlighted cell that is not in the chain would make the loop below
        // empty the deque and read past its end.
        if (std::find(mChain.begin(), mChain.end(), at) == mChain.end())
            return;
        // Going back over the path shortens it. With A, B, C and D chosen in turn, returning to B
        // drops D and then C; staying on the newest cell drops nothing.
        while (!(mChain.front() == at)) {
            const CellPos& front = mChain.front();
            CellAt(front.row, front.column)->SetHighlight(false);
            mChain.pop_front();
        }
        return;
    }
    const bool same = mChainKind == TSelectingCell::kGarbage ? cell->GetGarbage() == mChainGarbage
                                                             : cell->GetGrape() == mChainGrape;
    const CellPos& front = mChain.front();
    // The new cell must share an edge with the newest one: (2, 3) to (2, 4) has distance 1, while
    // the diagonal (3, 4) has 2 and is refused.
    if (!same || std::abs(front.row - at.row) + std::abs(front.column - at.column) != 1)
        return;
    PlayOnce(mClickSound);
    mChain.push_front(at);
    cell->SetHighlight(true);
}

void TSelectingBoard::ReleaseChain()
{
    if (mChain.empty())
        return;
    const int n = int(mChain.size());
    // The whole path is counted at release, before the first cell disappears; mToRemove then
    // counts the removals still to come.
    mRemoved += n;
    mToRemove = n;
    mLastChainLength = n;
    mRemaining = Threshold(mGarbageToRemove, mStars) - mRemoved;
    const CellPos& front = mChain.front();
    // Taken from the newest cell, for the scripts that ask through getBonusX and getBonusY.
    mBonusPosition = std::make_unique<TPoint>(TPoint{kCellStep * front.column + 65, kCellStep * front.row + 49});
    mState = kRemoving;
    PlayOnce(mParticlesSound);
}

void TSelectingBoard::ClearChain()
{
    // The chain holds positions, not cells. After a removal other items stand there, and it is
    // their highlights that go out here.
    for (const CellPos& at : mChain)
        if (TSelectingCell* cell = CellAt(at.row, at.column))
            cell->SetHighlight(false);
    mChain.clear();
}

void TSelectingBoard::PlaceSprite(TSelectingCell* cell, const CellPos& at)
{
    if (cell && cell->GetSprite())
        MoveSprite(cell->GetSprite(), float(kCellStep * at.column), float(kCellStep * at.row));
}

void TSelectingBoard::MoveCell(const CellPos& from, const CellPos& to)
{
    auto& source = mTable[size_t(from.row)][size_t(from.column)];
    PlaceSprite(source.get(), to);
    // The move leaves the source entry null and destroys whatever cell stood at the target. The
    // caller has to fill the gap.
    mTable[size_t(to.row)][size_t(to.column)] = std::move(source);
}

// Removes the newest cell of the path and moves the others one place up along it. Cells in line
// behind the path's start then slide in, and a new item enters at the far end. For a path dragged
// right from column 3 to 5, the cell at 5 goes, 4 and 3 move right, columns 2 to 0 follow, and the
// new item enters at 0. The chain's positions stay, so repeated calls clear the whole path.
void TSelectingBoard::RemoveOne()
{
    const std::vector<CellPos> path(mChain.begin(), mChain.end());
    const size_t n = path.size();
    if (n == 0) {
        mToRemove = 0;
        return;
    }
    auto& first = mTable[size_t(path[0].row)][size_t(path[0].column)];
    if (first) {
        if (const TSpriteRef& sprite = first->GetSprite()) {
            const TFxSpriteRef* effect = nullptr;
            // Garbage of other kinds, and grapes, disappear without an effect.
            if (first->GetKind() == TSelectingCell::kGarbage && first->GetGarbage() == 0)
                effect = &mRemoveBrownFx;
            else if (first->GetKind() == TSelectingCell::kGarbage && first->GetGarbage() == 1)
                effect = &mRemoveBranchFx;
            if (effect && *effect) {
                MoveSprite(*effect, SpriteX(sprite) + 30.0f, sprite->mDrawSpec.mMatrix.m[2][1] + 30.0f);
                RunInEffect(*effect, "gQuantity = gQuantity+1;");
            }
            mGridSprite->RemoveChild(sprite);
        }
        mLastRemovedKind = first->GetKind();
        first.reset();
    }
    PlayOnce(mItemRemovedSound);
    // Must run from the front: each step fills the place the one before has left empty.
    for (size_t k = 0; k + 1 < n; ++k)
        MoveCell(path[k + 1], path[k]);
    const CellPos last = path[n - 1];
    // The direction points from the path's second-oldest cell to its oldest, out of the path. A
    // path of one cell has no direction, so nothing slides and the new item takes its place.
    const CellPos d = n >= 2 ? CellPos{last.row - path[n - 2].row, last.column - path[n - 2].column} : CellPos{};
    CellPos q = last;
    while (n >= 2) {
        const TSelectingCell* behind = CellAt(q.row + d.row, q.column + d.column);
        // The slide ends at the border, at a masked corner or at a highlighted cell, so a bent
        // path is not pulled into itself.
        if (!behind || behind->GetKind() == TSelectingCell::kEmpty || behind->IsHighlighted())
            break;
        const CellPos from{q.row + d.row, q.column + d.column};
        MoveCell(from, q);
        q = from;
    }
    // The two kinds are 1 and 2, so 3 minus one gives the other: garbage is replaced by a grape.
    CreateCell(q, 3 - mLastRemovedKind);
    --mToRemove;
    // The item that has entered the path's last place is lit, so the path looks complete until
    // EndOfPath clears it.
    if (TSelectingCell* entered = CellAt(last.row, last.column))
        entered->SetHighlight(true);
}

void TSelectingBoard::CreateCell(const CellPos& at, int kind)
{
    if (kind == TSelectingCell::kGrape && HasRecipe()) {
        ++mGrapeCount;
        mGrapeShare = float(mGrapeCount) / float(kPlayable);
        PlaceProgress();
    }
    NewItem(kind, mRandom, at.row, at.column);
}

void TSelectingBoard::PlaceProgress()
{
    const int threshold = Threshold(mGarbageToRemove, mStars);
    // A threshold of 0 would mean a division by zero; the indicator then stays where it is.
    if (threshold <= 0 || !mProgressSprite)
        return;
    // Whole percents: 7 of 20 gives 35, which moves the indicator 10.5 pixels from its base.
    const int percent = std::clamp(100 * mRemoved / threshold, 0, 100);
    MoveSprite(mProgressSprite, mProgressBaseX + kProgressTravel * float(percent) / 100.0f, kProgressY);
}

void TSelectingBoard::EndOfPath()
{
    ClearChain();
    if (mLastChainLength > 0 && mLastChainLength >= mComboStart) {
        const int bonus = mAddBonus * (mRemoved - mComboStart) + mBonusStart;
        // The bonus lengthens the game itself; the time already elapsed is not touched.
        mTotalGameTime += bonus;
        if (TWindowManager* manager = mGame ? TWindowManager::GetInstance() : nullptr) {
            // The script must run first, because it makes the window whose text is filled in next.
            // A bonus of 5000 is shown as 5.
            manager->RunScriptFile(mGame, kTimeBonusScript);
            if (TWindow* window = mGame->FindChild("timebonus", -1))
                if (auto* body = WindowCast<TText>(window->FindChild("body", -1)))
                    body->SetText(GameString("selecting_timebonus", TString::Format("%d", bonus / 1000)));
        }
    }
    // Cleared so that a second pass through here for the same path gives no second bonus.
    mLastChainLength = 0;
    const int threshold = Threshold(mGarbageToRemove, mStars);
    if (mStars >= kMaxStars || mRemoved < threshold) {
        mState = kScan;
        return;
    }
    // The index is the count before the increase: the first star goes to place 0.
    ShowStar(mStars);
    ++mStars;
    if (mStars == kMaxStars) {
        Finish();
        return;
    }
    // The indicator moves on to the next star's slot: after the first star its base is 772 + 38 =
    // 810.
    mProgressBaseX = kProgressBaseX + kStarStep * float(mStars);
    PlayOnce(mNewStarSound);
    // The surplus counts toward the next star: 23 removed at a threshold of 20 leaves 3.
    mRemoved -= threshold;
    // When the surplus already covers the next star too, the effect and the script are left to
    // that one.
    if (Threshold(mGarbageToRemove, mStars) - mRemoved > 0) {
        MoveSprite(mNewStarFx, 835.0f + kStarStep * float(mStars - 1), 65.0f);
        RunInEffect(mNewStarFx, "gQuantity = gQuantity+40;");
        if (TWindowManager* manager = mGame ? TWindowManager::GetInstance() : nullptr)
            manager->RunScriptFile(mGame, TString::Format("scripts/finishedstar%d.lua", int(mStars)));
    }
    if (mGame)
        mGame->RefillSwaps();
    // The state is still kRemoving with nothing left to remove, so the next update calls EndOfPath
    // again. That either awards another star from the surplus or moves on to the scan.
    mRemaining = Threshold(mGarbageToRemove, mStars) - mRemoved;
    PlaceProgress();
}

void TSelectingBoard::ShowStar(int index)
{
    if (index < 0 || index >= kMaxStars)
        return;
    TSpriteRef star = TSprite::Create(0, TTexture::Get(kStarPicture, 0));
    // The places run from 834 for the first star to 986 for the fifth.
    MoveSprite(star, 834.0f + kStarStep * float(index), 65.0f);
    mStarSprites[size_t(index)] = star;
    mRootSprite->AddChild(star);
}

// Swaps and remixes ------------------------------------------------------------

bool TSelectingBoard::TakesRequests() const
{
    // Excludes the states in which cells are being dragged, removed or shuffled.
    return mState == kScan || mState == kIdle || mState == kHint || mState == kSwapSelected;
}

void TSelectingBoard::SelectForSwap(const TPoint& point)
{
    CellPos at;
    if (!PointToCell(point, at))
        return;
    TSelectingCell* cell = CellAt(at.row, at.column);
    // Grapes can be chosen as well as garbage. The highlight also lets SwapWith recognise the
    // chosen cell.
    cell->SetHighlight(true);
    if (cell->GetSprite())
        cell->GetSprite()->mDrawSpec.mMatrix.ScaleUniform(1.1f);
    mSwapRow = at.row;
    mSwapCol = at.column;
    mState = kSwapSelected;
}

void TSelectingBoard::SwapWith(const TPoint& point)
{
    CellPos at;
    TSelectingCell* selected = CellAt(mSwapRow, mSwapCol);
    if (!selected || !PointToCell(point, at))
        return;
    TSelectingCell* other = CellAt(at.row, at.column);
    // The only lit cell is the chosen one, so pressing it again does nothing and the choice
    // stands.
    if (other->IsHighlighted())
        return;
    PlayOnce(mSwapDoneSound);
    selected->SetHighlight(false);
    other->SetHighlight(false);
    Unturn(selected->GetSprite());
    const CellPos from{mSwapRow, mSwapCol};
    // The two cells need not touch. Only the owning pointers change places here, so both pictures
    // have to be set to their new places afterwards.
    std::swap(mTable[size_t(from.row)][size_t(from.column)], mTable[size_t(at.row)][size_t(at.column)]);
    PlaceSprite(CellAt(from.row, from.column), from);
    PlaceSprite(CellAt(at.row, at.column), at);
    mSwapRow = mSwapCol = -1;
    if (mGame) {
        mGame->SetSwapMode(false);
        mGame->DecrementSwaps();
    }
    // The groups may have changed, so the table is scanned again.
    mState = kScan;
}

void TSelectingBoard::CancelSwap()
{
    if (mState != kSwapSelected)
        return;
    if (TSelectingCell* selected = CellAt(mSwapRow, mSwapCol)) {
        selected->SetHighlight(false);
        Unturn(selected->GetSprite());
    }
    mSwapRow = mSwapCol = -1;
    // Nothing has moved, so the groups still hold and no scan is needed; no swap is paid for
    // either.
    mState = kIdle;
}

void TSelectingBoard::StartRemix()
{
    // A chosen cell and a faded hint are both undone by position, so this must happen before the
    // shuffle moves the cells.
    CancelSwap();
    if (mHintShown)
        HideHint();
    mShuffleRounds = 0;
    mShuffleSources = mPlayable;
    mState = kRemixNext;
}

// Each round runs through kSwingOut, kSwingBack and kShuffle and returns to kRemixNext; after
// kShuffles rounds kRemixDone puts everything back. A call does one step, so a swing spreads over
// many updates.
void TSelectingBoard::Remix()
{
    switch (mState) {
    case kRemixNext:
        mState = mShuffleRounds >= kShuffles ? kRemixDone : kSwingOut;
        break;
    case kSwingOut: {
        if (mRightContainer) {
            mRightContainer->FireFxEvent(TString::Format("nParticles=%d;", mRightParticles));
            mRightContainer->Start();
        }
        // Each step covers 60% of the way left to x = 110. From 90 the steps are 12, 4.8 and 1.92,
        // until one is 0.1 or less. The table moves twice as far as the grid and turns in
        // proportion.
        const float d = (110.0f - SpriteX(mGridSprite)) * 0.6f;
        mTableSprite->mDrawSpec.mMatrix.Rotate(-0.01f * d);
        if (d > 0.1f) {
            MoveSprite(mGridSprite, SpriteX(mGridSprite) + d, float(kGridY));
            MoveSprite(mTableSprite, SpriteX(mTableSprite) + 2.0f * d, mTableSprite->mDrawSpec.mMatrix.m[2][1]);
        } else {
            mState = kSwingBack;
        }
        break;
    }
    case kSwingBack: {
        if (mTopLeftContainer)
            mTopLeftContainer->FireFxEvent(TString::Format("nParticles=%d;", mTopLeftParticles));
        if (mBotLeftContainer)
            mBotLeftContainer->FireFxEvent(TString::Format("nParticles=%d;", mBotLeftParticles));
        if (mRemixContainer)
            mRemixContainer->FireFxEvent("nParticles=20;");
        // The same approach toward x = 90, now with negative steps, so the table turns the other
        // way.
        const float d = (90.0f - SpriteX(mGridSprite)) * 0.6f;
        mTableSprite->mDrawSpec.mMatrix.Rotate(-0.01f * d);
        if (d < -0.1f) {
            MoveSprite(mGridSprite, SpriteX(mGridSprite) + d, float(kGridY));
            MoveSprite(mTableSprite, SpriteX(mTableSprite) + 2.0f * d, mTableSprite->mDrawSpec.mMatrix.m[2][1]);
        } else {
            mState = kShuffle;
        }
        break;
    }
    case kShuffle:
        Shuffle();
        ++mShuffleRounds;
        mState = kRemixNext;
        break;
    case kRemixDone: {
        // The swings stop just short of their targets and the table's small turns need not cancel
        // out, so grid and table are set back exactly.
        MoveSprite(mGridSprite, float(kGridX), float(kGridY));
        Unturn(mTableSprite);
        const auto& texture = mTableSprite->GetTexture();
        MoveSprite(mTableSprite, texture ? float(texture->GetWidth() / 2) : 0.0f,
                   mTableSprite->mDrawSpec.mMatrix.m[2][1]);
        mState = kScan;
        break;
    }
    default:
        break;
    }
}

void TSelectingBoard::Shuffle()
{
    mShuffleSources = mPlayable;
    mShuffleRandom.Seed(NextSeed());
    size_t count = mShuffleSources.size();
    // Each position is swapped with a partner drawn from a shrinking list. A used partner is
    // overwritten by the last entry, so none is drawn twice: after A is taken from A, B, C, the
    // list is C, B. A position may draw itself and stay.
    for (const CellPos& at : mPlayable) {
        if (count == 0)
            break;
        const size_t r = std::min(count - 1, size_t(mShuffleRandom.NextDouble() * double(count)));
        const CellPos other = mShuffleSources[r];
        std::swap(mTable[size_t(at.row)][size_t(at.column)], mTable[size_t(other.row)][size_t(other.column)]);
        PlaceSprite(CellAt(at.row, at.column), at);
        PlaceSprite(CellAt(other.row, other.column), other);
        mShuffleSources[r] = mShuffleSources[count - 1];
        --count;
    }
}

// Script functions -----------------------------------------------------------

int TSelectingBoard::GetBonusX() const
{
    // Gives 0 until a path has been released for the first time.
    return mBonusPosition ? mBonusPosition->x : 0;
}

int TSelectingBoard::GetBonusY() const
{
    return mBonusPosition ? mBonusPosition->y : 0;
}

// Writes the table as text: "g3" for grape kind 3, "x0" for garbage 0 and "." for an empty or
// missing cell, with blanks between them. The row end follows the last row too.
std::string TSelectingBoard::Describe(char rowEnd) const
{
    std::string text;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const TSelectingCell* cell = CellAt(row, column);
            if (column > 0)
                text += ' ';
            if (!cell || cell->GetKind() == TSelectingCell::kEmpty)
                text += '.';
            else if (cell->GetKind() == TSelectingCell::kGrape)
                text += "g" + std::to_string(cell->GetGrape());
            else
                text += "x" + std::to_string(cell->GetGarbage());
        }
        text += rowEnd;
    }
    return text;
}

void TSelectingBoard::PlayOnce(const std::shared_ptr<TSound>& sound)
{
    if (sound)
        sound->Play(false);
}

// The tutorial -----------------------------------------------------------------

void TSelectingBoard::StepTutorialScript()
{
    const bool tutorial = mGame && mGame->IsTutorial();
    if (tutorial) {
        // The lesson is a coroutine, resumed once per update whenever it is suspended and no sleep
        // is left to count down.
        if (mSleepTicks == 0) {
            TScript* script = mGame->GetTutorialScript();
            if (script && script->IsSuspended())
                script->Resume(0);
        } else {
            --mSleepTicks;
        }
        return;
    }
    // The first step after EndTutorial clears the lesson away here, so the script object is
    // deleted from the board's update. The clock then starts from zero.
    if (mGame && mGame->GetTutorialScript()) {
        mGame->DeleteTutorialScript();
        if (TButton* skip = mGame->GetSkipButton())
            skip->SetFlags(skip->GetFlags() & ~kWindowVisible);
        mElapsed = 0;
        // The swap the tutorial showed is not the player's to pay.
        mGame->RefillSwaps();
    }
    mState = kScan;
}

void TSelectingBoard::StepCursor()
{
    const TVec2 v(mCursorTarget.x - mCursorPos.x, mCursorTarget.y - mCursorPos.y);
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // The cursor moves 7 pixels per update. From 6 pixels away it overshoots by 1 and is then set
    // on the target; the limit of 5 also keeps a length of 0 out of the division.
    if (length > 5.0f) {
        mCursorPos = TVec2(mCursorPos.x + 7.0f * v.x / length, mCursorPos.y + 7.0f * v.y / length);
    } else {
        mCursorPos = mCursorTarget;
        // The script is not resumed while the cursor travels, so its next line runs only after the
        // arrival.
        mState = kTutorialScript;
    }
    if (mGame && mGame->GetCursorSprite())
        MoveSprite(mGame->GetCursorSprite(), mCursorPos.x, mCursorPos.y);
}

void TSelectingBoard::InitSpriteCursor(int x, int y)
{
    if (!mGame)
        return;
    TSpriteRef cursor = TSprite::Create(0, TTexture::Get("cursor/spritecursor", 0));
    cursor->mDrawSpec.mAlpha = 0.8f;
    MoveSprite(cursor, float(x), float(y));
    cursor->SetLayer(10);
    mGame->SetCursorSprite(cursor);
    // Gives StepCursor its starting point for the first move.
    mCursorPos = TVec2(float(x), float(y));
}

void TSelectingBoard::EnableCursor(bool visible)
{
    if (mGame && mGame->GetCursorSprite())
        mGame->GetCursorSprite()->SetVisible(visible);
}

void TSelectingBoard::MoveMouseTo(int row, int column)
{
    mCursorTarget = TVec2(float(kCellStep * column + 159), float(kCellStep * row + 143));
    mState = kTutorialCursor;
}

void TSelectingBoard::MoveMouseToPosition(int x, int y)
{
    mCursorTarget = TVec2(float(x), float(y));
    mState = kTutorialCursor;
}

void TSelectingBoard::SelectItem(int row, int column)
{
    // Uses the same route as the mouse: the cell's corner point is turned back into the same row
    // and column by PointToCell.
    ExtendChain(CellPoint(row, column));
}

void TSelectingBoard::SelectFirstItem(int row, int column)
{
    BeginChain(CellPoint(row, column));
}

void TSelectingBoard::FinishSelection()
{
    // The script waits while the path is removed and gets control back after the scan that
    // follows.
    ReleaseChain();
}

void TSelectingBoard::SwapButton()
{
    mTutorialSound = TSound::Get(TString(kSoundFolder) + "swap.ogg", true, 0);
    PlayOnce(mTutorialSound);
    if (mGame && mGame->GetCursorSprite())
        mGame->GetCursorSprite()->SetTexture(TTexture::Get("cursor/spriteswap", 0));
    mState = kTutorialScript;
}

void TSelectingBoard::SwapFirstItem(int row, int column)
{
    SelectForSwap(CellPoint(row, column));
    // Update does nothing in kSwapSelected, so the script would never be resumed. SwapWith goes by
    // the stored row and column, not by the state, and still works.
    mState = kTutorialScript;
}

void TSelectingBoard::SwapLastItem(int row, int column)
{
    // The swap is paid for as in normal play; the swaps are refilled when the lesson is cleared
    // away.
    SwapWith(CellPoint(row, column));
    if (mGame && mGame->GetCursorSprite())
        mGame->GetCursorSprite()->SetTexture(TTexture::Get("cursor/spritecursor", 0));
}

void TSelectingBoard::RemixButton()
{
    mTutorialSound = TSound::Get(TString(kSoundFolder) + "remix.ogg", true, 0);
    PlayOnce(mTutorialSound);
    StartRemix();
}

void TSelectingBoard::EndTutorial()
{
    ClearChain();
    if (!mGame)
        return;
    if (mGame->GetCursorSprite())
        mGame->GetCursorSprite()->SetVisible(false);
    mGame->DestroyWindow();
    // From here on IsTutorial answers false, so time counts and the next StepTutorialScript takes
    // its clearing branch.
    mGame->EnableTutorial(false);
    mState = kTutorialScript;
    if (TButton* skip = mGame->GetSkipButton())
        skip->SetFlags(skip->GetFlags() & ~kWindowVisible);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptString(mGame, "DisplayDialog{'scripts/tutorialmodalh.lua', body='tutorial_selecting_finish'}");
}

void TSelectingBoard::BindTutorial(lua_State* L)
{
    if (!L)
        return;
    // The script can read and set the board's state directly; the functions below mostly choose
    // the state themselves.
    LuaBindMember(L, "SetSelectingState", this, &TSelectingBoard::SetState);
    LuaBindMember(L, "GetSelectingState", this, &TSelectingBoard::GetState);
    LuaBindMember(L, "InitTable", this, &TSelectingBoard::InitTable);
    LuaBindMember(L, "InitSpriteCursor", this, &TSelectingBoard::InitSpriteCursor);
    LuaBindMember(L, "EnableCursor", this, &TSelectingBoard::EnableCursor);
    LuaBindMember(L, "MoveMouseTo", this, &TSelectingBoard::MoveMouseTo);
    LuaBindMember(L, "SelectItem", this, &TSelectingBoard::SelectItem);
    LuaBindMember(L, "SelectFirstItem", this, &TSelectingBoard::SelectFirstItem);
    LuaBindMember(L, "FinishSelection", this, &TSelectingBoard::FinishSelection);
    LuaBindMember(L, "Sleep", this, &TSelectingBoard::Sleep);
    LuaBindMember(L, "MoveMouseToPosition", this, &TSelectingBoard::MoveMouseToPosition);
    LuaBindMember(L, "SwapButton", this, &TSelectingBoard::SwapButton);
    LuaBindMember(L, "SwapFirstItem", this, &TSelectingBoard::SwapFirstItem);
    LuaBindMember(L, "SwapLastItem", this, &TSelectingBoard::SwapLastItem);
    LuaBindMember(L, "RemixButton", this, &TSelectingBoard::RemixButton);
}

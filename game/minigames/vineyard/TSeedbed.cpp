/*
 * Runs one row: builds its sprites and effects, and counts down timers that turn into needs, plant
 * stages and ripening. mNeedList is the shared state: it holds the kinds that show, in order of
 * arrival, and its length decides the icons' layout, whether the plant grows and how fast the
 * grapes ripen. The worker's calls come as WorkStarted, TaskStarted, TaskFinished and WorkEnded:
 * the first halts the need timers, the middle two remove the need and draw its next wait, and the
 * last lets the timers run again.
 */
#include "minigames/vineyard/TSeedbed.h"

#include "core/animation/TAnimatedTexture.h"
#include "core/base/TRandom.h"
#include "core/scripthost/TScript.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "state/GrapeCatalog.h"

#include <algorithm>
#include <cmath>

namespace {

// Both tables are indexed by NeedKind, so their order must follow the enum. Entry 0 belongs to
// kNeedNone, and the loops over the kinds start at kNeedWater to skip it.
constexpr const char* kNeedIcons[kNeedKinds] = {
    "", "minigame1/icons/water", "minigame1/icons/seeds", "minigame1/icons/fertilizer", "minigame1/icons/hoe",
    "minigame1/icons/trim",
};
constexpr const char* kNeedNames[kNeedKinds] = {"", "water", "seed", "fertilizer", "hoe", "trim"};
constexpr int kIconSpacing = 36;
// Half of kIconSpacing; LayoutIcons needs that ratio to centre a line of icons.
constexpr int kIconLine = 18;

// Guards mNeeds against kinds that come from outside. ShowNeed and RemoveNeed index it unchecked,
// so their callers test the kind first or loop over valid ones.
bool IsNeedKind(int kind)
{
    return kind > kNeedNone && kind < kNeedKinds;
}

void Place(TSprite& sprite, float x, float y)
{
    sprite.mDrawSpec.mMatrix.m[2][0] = x;
    sprite.mDrawSpec.mMatrix.m[2][1] = y;
}

// Sets the scale outright instead of multiplying it, so a second call replaces the first.
void Scale(TSprite& sprite, float scale)
{
    sprite.mDrawSpec.mMatrix.m[0][0] = scale;
    sprite.mDrawSpec.mMatrix.m[1][1] = scale;
}

// An animated sprite of the file, shown transparent until its script says
// otherwise.
TAnimatedSpriteRef HiddenAnimation(const char* file)
{
    TAnimatedSpriteRef sprite = TAnimatedSprite::Create(0);
    sprite->SetTexture(TAnimatedTexture::Get(file, TString(), TString()));
    if (sprite->GetAnimatedTexture())
        sprite->GetLuaScript()->DoLuaString("setAlpha(0);");
    return sprite;
}

void Play(const TAnimatedSpriteRef& sprite, const char* function)
{
    if (sprite && sprite->GetAnimatedTexture())
        sprite->Play(function);
}

// A container of effects that waits, switched off, until a task starts it.
TFxConteinerRef IdleContainer(const char* file)
{
    TFxConteinerRef container = CreateFxContainer(0, file);
    // The script's flag and the container are switched separately: TaskStarted turns both on,
    // TaskFinished clears only the flag, and WorkEnded stops the container.
    container->FireFxEvent("gActive=false;");
    container->Stop();
    return container;
}

// Whole pixels of the two 32-bit draws that shift the plant off the bed's
// middle, so that rows do not look stamped.
float Jitter()
{
    // The draw is brought to the range 0 to 1 and taken off 6, so the shift lies between 3 and 6:
    // a draw of 0 gives 6, and one of 2147483648 gives 4.5.
    return 6.0f - 3.0f * float(double(VineyardRandom().NextUInt32()) / 4294967296.0);
}

}  // namespace

int NeedKindByName(const TString& name)
{
    for (int kind = kNeedWater; kind < kNeedKinds; ++kind)
        if (name == kNeedNames[kind])
            return kind;
    return kNeedNone;
}

TSeedbed::TSeedbed(const SeedbedConfig& config)
{
    for (int kind = kNeedWater; kind < kNeedKinds; ++kind)
        mNeeds[kind].icon = TSprite::Create(0, TTexture::Get(kNeedIcons[kind], 0));
    mQueueSound = TSound::Get("audio/sfx/minigame_vineyard/need_queued.ogg", false, 0);
    mWaterSound = TSound::Get("audio/sfx/minigame_vineyard/water.ogg", false, 0);
    mTreeSound = TSound::Get("audio/sfx/minigame_vineyard/tree.ogg", false, 0);
    mConfig = config;
    mRipeningTime = mConfig.timeToFinish;

    mRoot = TSprite::Create(0, nullptr);
    mHitMask = TSprite::Create(0, TTexture::Get("minigame1/bgseedbed.png", 0));
    mBed = TSprite::Create(0, TTexture::Get("minigame1/seedbed", 0));
    mRoot->AddChild(mBed);
    mSoil = HiddenAnimation("minigame1/soil.xml");
    mRoot->AddChild(mSoil);
    mGround = TSprite::Create(0, nullptr);
    mDrySoil = HiddenAnimation("minigame1/dry_soil.xml");
    mWeeds = HiddenAnimation("minigame1/weed.xml");
    mGround->AddChild(mDrySoil);
    mGround->AddChild(mWeeds);
    mDust = CreateFxContainer(0, "minigame1/fx/dust_conteiner.lua");
    mDust->Stop();
    mGround->AddChild(mDust);
    mRoot->AddChild(mGround);
    mPlant = TSprite::Create(0, nullptr);
    // Separate statements fix the order of the two draws; as arguments of one call they could be
    // evaluated in either order.
    const float x = Jitter();
    const float y = Jitter();
    Place(*mPlant, x, y);
    mRoot->AddChild(mPlant);
    mVine = TSprite::Create(0, nullptr);
    mGrapes = HiddenAnimation("minigame1/grapes.xml");
    mPrune = HiddenAnimation("minigame1/prune.xml");
    mPesticide = IdleContainer("minigame1/fx/pesticidecontainer.lua");
    mWater = IdleContainer("minigame1/fx/agua-container.lua");
    mVine->AddChild(mGrapes);
    mVine->AddChild(mPrune);
    mVine->AddChild(mPesticide);
    mVine->AddChild(mWater);
    mRoot->AddChild(mVine);
    mSign = TSprite::Create(0, TTexture::Get("minigame1/sign", 0));
    Place(*mSign, 84, 140);
    mGrapeLabel = TAnimatedSprite::Create(0);
    Scale(*mGrapeLabel, 0.5f);
    Place(*mGrapeLabel, 14, -12.5f);
    mSign->AddChild(mGrapeLabel);
    mRoot->AddChild(mSign);
    // The holder is not a child of mRoot. The owner of the row attaches it and adds the row's
    // position to this offset; Release takes it off whatever parent it was given.
    mNeedHolder = TSprite::Create(0, nullptr);
    Place(*mNeedHolder, 94, 180);
    mGrapeKind = uint8_t(std::min(GetGrapeKindCount(), 255));
    // The seed need waits for the first Update, which leaves time to call SetTutorial on a row
    // that has just been built.
    mFirstUpdatePending = true;
    mStage = kStageBare;
}

TSeedbed::~TSeedbed()
{
    Release();
}

// May run more than once: the vineyard calls it and the destructor calls it again. The references
// are empty by then, and the null checks make the second run do nothing.
void TSeedbed::Release()
{
    for (const auto& sound : {mQueueSound, mWaterSound, mTreeSound})
        if (sound)
            sound->Stop();
    mQueueSound.reset();
    mWaterSound.reset();
    mTreeSound.reset();
    // Animation scripts hold functions of their sprites: they end first.
    for (const TAnimatedSpriteRef& sprite : {mSoil, mDrySoil, mWeeds, mGrapes, mPrune, mGrapeLabel})
        if (sprite)
            sprite->Die();
    for (const TFxConteinerRef& container : {mDust, mPesticide, mWater})
        if (container)
            container->Stop();
    if (mRoot && mRoot->GetParent())
        mRoot->GetParent()->RemoveChild(mRoot);
    if (mNeedHolder && mNeedHolder->GetParent())
        mNeedHolder->GetParent()->RemoveChild(mNeedHolder);
    mSoil.reset();
    mDrySoil.reset();
    mWeeds.reset();
    mGrapes.reset();
    mPrune.reset();
    mGrapeLabel.reset();
    mDust.reset();
    mPesticide.reset();
    mWater.reset();
    mGround.reset();
    mVine.reset();
    mPlant.reset();
    mSign.reset();
    mBed.reset();
    mHitMask.reset();
    mRoot.reset();
    mNeedHolder.reset();
    for (Need& need : mNeeds)
        need.icon.reset();
    mNeedList.clear();
}

void TSeedbed::SetPosition(float x, float y)
{
    if (mRoot)
        Place(*mRoot, x, y);
    // The hit mask stands outside the root's tree, so it has to be moved along by hand or clicks
    // would miss the row.
    if (mHitMask)
        Place(*mHitMask, x, y);
}

void TSeedbed::SetClock(TClock* clock)
{
    mClock = clock;
    for (const TAnimatedSpriteRef& sprite : {mSoil, mDrySoil, mWeeds, mGrapes, mPrune, mGrapeLabel})
        if (sprite)
            sprite->SetClock(clock);
    for (const TFxConteinerRef& container : {mDust, mPesticide, mWater})
        if (container && container->GetTask())
            container->GetTask()->SetClock(clock);
}

void TSeedbed::SetGrapeKind(uint8_t kind)
{
    mGrapeKind = kind;
    const GrapeKind* grape = GetGrapeKind(kind);
    if (!grape || !mGrapeLabel)
        return;
    mGrapeLabel->SetTexture(TAnimatedTexture::Get("minigame1/fade_grape.xml", TString("grapes/") + grape->mName, TString()));
    Play(mGrapeLabel, "In");
}

void TSeedbed::PlaySound(const std::shared_ptr<TSound>& sound)
{
    if (sound)
        sound->Play(false);
}

void TSeedbed::Update(int ms)
{
    if (mFirstUpdatePending) {
        // A seed need that was created before the first Update is left as it is. In a tutorial the
        // row asks for nothing by itself, and its need timers do not advance either.
        if (!mTutorial && mNeeds[kNeedSeed].state == kNeedAbsent) {
            mNeeds[kNeedSeed].state = kNeedPending;
            ShowNeed(kNeedSeed);
        }
        mFirstUpdatePending = false;
    }
    if (!mComplete) {
        if (!mTutorial)
            AdvanceNeedTimers(ms);
    } else {
        // This runs on each Update once the row is complete; RemoveNeed returns at once for a need
        // that is already absent.
        for (int kind = kNeedWater; kind < kNeedKinds; ++kind)
            RemoveNeed(kind);
        // A row made ripe at once (the lesson's) shows its full vines too.
        if (mStage != kStagePlant3)
            SetPlantPicture("minigame1/stage_3");
        mStage = kStagePlant3;
    }
    // A single need on show is enough to halt the plant; its stage timer keeps the time left.
    if (mNeedList.empty())
        AdvancePlant(ms);
    if (mRipening) {
        const size_t needs = mNeedList.size();
        float factor = 0.0f;
        if (needs == 0)
            factor = 1.0f;
        else if (needs == 1)
            factor = mConfig.growPercentage1;
        else if (needs == 2)
            factor = mConfig.growPercentage2;
        else if (needs == 3)
            factor = mConfig.growPercentage3;
        // With four needs or more the factor stays 0 and ripening stands still. The product is cut
        // to whole milliseconds, so 20 ms at a factor of 0.33 take off 6, not 6.6.
        mRipeningTimeLeft -= int(std::trunc(float(ms) * factor));
        if (mRipeningTimeLeft <= 0 && !mComplete) {
            mRipeningTimeLeft = 0;
            mComplete = true;
        }
    }
}

void TSeedbed::AdvancePlant(int ms)
{
    // A bare row has nothing to grow, and a plant at the last stage grows no further; between them
    // the steps go Sown, Plant1, Plant2, Plant3.
    if (mStage < kStageSown || mStage > kStagePlant2)
        return;
    mStageTimer -= ms;
    if (mStageTimer > 0)
        return;
    if (mStage == kStagePlant2) {
        PlaySound(mTreeSound);
        SetPlantPicture("minigame1/stage_3");
        mStage = kStagePlant3;
        // This timer counts down with the need timers, so it waits while the worker is on the row.
        mGrapesTimer = VineyardRange(5000, 10000);
        return;
    }
    mStageTimer = VineyardRange(mConfig.timeToGrowMin, mConfig.timeToGrowMax);
    if (mStage == kStagePlant1)
        PlaySound(mTreeSound);
    // The picture is chosen by the stage being left, so it has to come before the increment:
    // leaving kStageSown shows stage_1, leaving kStagePlant1 shows stage_2.
    SetPlantPicture(mStage == kStageSown ? "minigame1/stage_1" : "minigame1/stage_2");
    ++mStage;
}

void TSeedbed::SetPlantPicture(const char* picture)
{
    if (mPlant)
        mPlant->SetTexture(TTexture::Get(picture, 0));
}

// A timer that runs out waits, stopped, while its need shows; serving the
// need starts it again.
void TSeedbed::AdvanceNeedTimers(int ms)
{
    if (!mTimersRunning)
        return;
    // Zero means stopped, and running out is reported once: with 20 ms a step, a timer of 30 goes
    // to 10 (false), then to 0 (true), and then stays at 0 (false).
    auto expired = [ms](int& timer) {
        if (timer == 0)
            return false;
        timer -= ms;
        if (timer > 0)
            return false;
        timer = 0;
        return true;
    };
    // The timer is tested first so that it counts down even while the need shows; the other order
    // would freeze it.
    if (expired(mWaterTimer) && mNeeds[kNeedWater].state == kNeedAbsent) {
        CreateNeed(kNeedWater);
        // Running out again while the need still shows only brings the timer to zero. The next
        // wait proper is drawn in TaskFinished.
        mWaterTimer = mConfig.waterMax + 5000;
    }
    if (expired(mFertilizerTimer) && mNeeds[kNeedFertilizer].state == kNeedAbsent && !mRipening) {
        CreateNeed(kNeedFertilizer);
        mFertilizerTimer = mConfig.fertilizerMin;
    }
    if (expired(mWeedTimer)) {
        // One timer serves both kinds: it brings weeds until ripening begins and pruning after
        // that.
        const int kind = mRipening ? kNeedTrim : kNeedHoe;
        if (mNeeds[kind].state == kNeedAbsent) {
            CreateNeed(kind);
            mWeedTimer = mConfig.herbPestMin;
        }
    }
    if (expired(mGrapesTimer)) {
        // Ripening starts with the full time here, and the same Update already takes its first
        // share off it.
        mRipeningTimeLeft = mRipeningTime;
        mGrapesShown = true;
        Play(mGrapes, "On");
        mRipening = true;
    }
}

void TSeedbed::ShowNeed(int kind)
{
    // QueueNeed comes here for needs that are already on show, so the list is searched first; a
    // duplicate would count twice in the layout and in the ripening.
    if (std::find(mNeedList.begin(), mNeedList.end(), kind) == mNeedList.end()) {
        if (mNeedHolder && mNeeds[kind].icon)
            mNeedHolder->AddChild(mNeeds[kind].icon);
        mNeedList.push_back(kind);
    }
    LayoutIcons();
}

void TSeedbed::CreateNeed(int kind)
{
    if (!IsNeedKind(kind))
        return;
    if (mNeeds[kind].state == kNeedAbsent) {
        mNeeds[kind].state = kNeedPending;
        ShowNeed(kind);
    }
    // The animation plays even when the need was there before and its state did not change.
    PlayNeedAnimation(kind, "On");
}

void TSeedbed::QueueNeed(int kind)
{
    if (!IsNeedKind(kind))
        return;
    PlaySound(mQueueSound);
    Need& need = mNeeds[kind];
    // The queued mark is the icon's only child, so an icon that has one is not given a second.
    if (need.icon && need.icon->GetChildren().empty())
        need.icon->AddChild(TSprite::Create(1, TTexture::Get("minigame1/icons/queued", 0)));
    need.state = kNeedQueued;
    ShowNeed(kind);
}

void TSeedbed::UnqueueNeed(int kind)
{
    if (!IsNeedKind(kind))
        return;
    Need& need = mNeeds[kind];
    if (need.icon)
        need.icon->RemoveAllChildren();
    need.state = kNeedPending;
    LayoutIcons();
}

int TSeedbed::GetNeedState(int kind) const
{
    return IsNeedKind(kind) ? mNeeds[kind].state : kNeedAbsent;
}

void TSeedbed::RemoveNeed(int kind)
{
    Need& need = mNeeds[kind];
    if (need.state == kNeedAbsent)
        return;
    need.state = kNeedAbsent;
    if (need.icon) {
        need.icon->RemoveAllChildren();
        if (mNeedHolder)
            mNeedHolder->RemoveChild(need.icon);
    }
    // The kind leaves the list before the layout, so that the remaining icons close the gap.
    mNeedList.remove(kind);
    LayoutIcons();
    PlayNeedAnimation(kind, "Off");
}

void TSeedbed::PlayNeedAnimation(int kind, const char* function)
{
    if (kind == kNeedWater)
        Play(mDrySoil, function);
    else if (kind == kNeedHoe)
        Play(mWeeds, function);
    else if (kind == kNeedTrim)
        Play(mPrune, function);
}

// Two needs or fewer stand in one line; more in two, the first line the longer.
void TSeedbed::LayoutIcons()
{
    const int count = int(mNeedList.size());
    // The first line takes the larger half: 3 needs split into 2 and 1, 4 into 2 and 2, 5 into 3
    // and 2.
    const int first = count <= 2 ? count : int(count * 0.5 + 0.5);
    int index = 0;
    for (int kind : mNeedList) {
        const bool upper = index < first;
        const int inLine = upper ? first : count - first;
        const int position = upper ? index : index - first;
        const float y = count <= 2 ? 0.0f : (upper ? -kIconLine : kIconLine);
        // Centres each line on the holder: one icon stands at 0, two at -18 and 18, three at -36,
        // 0 and 36.
        if (mNeeds[kind].icon)
            Place(*mNeeds[kind].icon, float(kIconLine - kIconLine * inLine + kIconSpacing * position), y);
        ++index;
    }
}

void TSeedbed::TaskStarted(int kind)
{
    if (!IsNeedKind(kind))
        return;
    // The need goes when the work starts, not when it ends. The zeroed timer below stays stopped
    // until TaskFinished draws a new wait.
    RemoveNeed(kind);
    if (kind == kNeedWater) {
        PlaySound(mWaterSound);
        if (mWater) {
            mWater->FireFxEvent("gActive=true;");
            mWater->Start();
        }
        mWaterTimer = 0;
    } else if (kind == kNeedFertilizer) {
        mFertilizerTimer = 0;
    } else if (kind == kNeedHoe) {
        mWeedTimer = 0;
    } else if (kind == kNeedTrim) {
        if (mPesticide) {
            mPesticide->FireFxEvent("gActive=true;");
            mPesticide->Start();
        }
        mWeedTimer = 0;
    }
}

void TSeedbed::TaskFinished(int kind)
{
    switch (kind) {
    case kNeedWater:
        if (mWater)
            mWater->FireFxEvent("gActive=false;");
        mWaterTimer = VineyardRange(mConfig.waterMin, mConfig.waterMax);
        break;
    case kNeedSeed:
        // Sowing sets the row going: the stage moves off bare, so AdvancePlant takes effect, and
        // the need timers get their first waits from the initial ranges.
        mStage = kStageSown;
        Play(mSoil, "On");
        mStageTimer = VineyardRange(mConfig.initialTimeToGrowMin, mConfig.initialTimeToGrowMax);
        mWaterTimer = VineyardRange(mConfig.initialWaterMin, mConfig.initialWaterMax);
        mFertilizerTimer = mConfig.initialFertilizer;
        mWeedTimer = VineyardRange(mConfig.initialHoeMin, mConfig.initialHoeMax);
        break;
    case kNeedFertilizer:
        mFertilizerTimer = VineyardRange(mConfig.fertilizerMin, mConfig.fertilizerMax);
        break;
    case kNeedHoe:
        mWeedTimer = VineyardRange(mConfig.herbPestMin, mConfig.herbPestMax);
        break;
    case kNeedTrim:
        if (mPesticide)
            mPesticide->FireFxEvent("gActive=false;");
        mWeedTimer = VineyardRange(mConfig.herbPestMin, mConfig.herbPestMax);
        break;
    default:
        break;
    }
}

void TSeedbed::WorkEnded(int kind)
{
    // Fertilizing also draws the weed timer anew, so the next hoeing or pruning is counted from
    // this moment.
    if (kind == kNeedWater && mWater)
        mWater->Stop();
    else if (kind == kNeedFertilizer)
        mWeedTimer = VineyardRange(mConfig.herbPestMin, mConfig.herbPestMax);
    else if (kind == kNeedTrim && mPesticide)
        mPesticide->Stop();
    // Undoes WorkStarted whatever the tool was; without it neither needs nor grapes would come
    // again.
    mTimersRunning = true;
}

// Shows the grapes only; ripening does not start from here.
void TSeedbed::CreateGrapes()
{
    Play(mGrapes, "On");
}

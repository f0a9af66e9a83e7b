// TSeedbed: one row of the vineyard. It waits to be sown, grows through
// three plant stages, bears grapes and ripens; on its timers it asks for
// water, fertilizer and hoeing (pruning once the grapes hang), and the
// needs it shows slow the ripening or stop the growth. The game queues the
// player's tasks on its needs and the worker serves them through
// TaskStarted (the need goes, its effect starts) and TaskFinished (the
// row's timers start again). Time comes only from Update.
#pragma once

#include "core/animation/TAnimatedSprite.h"
#include "minigames/FxContainer.h"
#include "minigames/vineyard/VineyardConfig.h"

#include <list>
#include <memory>

class TClock;
class TSound;

// The vineyard's needs and the worker's tools and tasks.
enum NeedKind : int {
    kNeedNone = 0,
    kNeedWater = 1,
    kNeedSeed = 2,
    kNeedFertilizer = 3,
    kNeedHoe = 4,
    kNeedTrim = 5,
};
constexpr int kNeedKinds = 6;

enum NeedState : int {
    kNeedAbsent = 0,
    kNeedPending = 1,
    kNeedQueued = 2,
};

enum SeedbedStage : int {
    kStageBare = 1,
    kStageSown = 2,
    kStagePlant1 = 3,
    kStagePlant2 = 4,
    kStagePlant3 = 5,
};

// The need's kind by its script name ("water", "seed", "fertilizer",
// "hoe", "trim"); kNeedNone for any other.
int NeedKindByName(const TString& name);

class TSeedbed {
public:
    // The row with the vineyard's settings (the file's, else the defaults).
    explicit TSeedbed(const SeedbedConfig& config = SeedbedConfig::Read());
    ~TSeedbed();
    TSeedbed(const TSeedbed&) = delete;
    TSeedbed& operator=(const TSeedbed&) = delete;

    // Stops the sounds and lets go of every sprite and effect.
    void Release();
    void SetPosition(float x, float y);
    // The row's animations run on that clock (the game's layer's).
    void SetClock(TClock* clock);
    // The grape kind shown on the sign; a kind that does not exist shows none.
    void SetGrapeKind(uint8_t kind);
    void Update(int ms);

    void CreateNeed(int kind);
    void QueueNeed(int kind);
    void UnqueueNeed(int kind);
    int GetNeedState(int kind) const;
    // The worker is on the row: its need timers wait until he leaves.
    void WorkStarted() { mTimersRunning = false; }
    void TaskStarted(int kind);
    void TaskFinished(int kind);
    void WorkEnded(int kind);
    void CreateGrapes();
    void SetTutorial(bool on) { mTutorial = on; }
    bool IsTutorial() const { return mTutorial; }

    // The tutorial's shortcut: ripe at once.
    void Complete()
    {
        mComplete = true;
        mRipening = true;
    }

    const TSpriteRef& GetRoot() const { return mRoot; }
    const TSpriteRef& GetHitMask() const { return mHitMask; }
    const TSpriteRef& GetNeedHolder() const { return mNeedHolder; }
    const TSpriteRef& GetNeedIcon(int kind) const { return mNeeds[kind].icon; }
    int GetStage() const { return mStage; }
    bool IsRipening() const { return mRipening; }
    bool IsComplete() const { return mComplete; }
    int GetRipeningTime() const { return mRipeningTime; }
    int GetRipeningTimeLeft() const { return mRipeningTimeLeft; }
    int GetShownNeedCount() const { return int(mNeedList.size()); }
    const std::list<int>& GetNeedList() const { return mNeedList; }
    bool IsSoundPlayed() const { return mSoundPlayed; }
    void SetSoundPlayed() { mSoundPlayed = true; }
    int GetWalkTargetX() const { return mWalkTargetX; }
    void SetWalkTargetX(int x) { mWalkTargetX = x; }
    bool AreTimersRunning() const { return mTimersRunning; }
    const SeedbedConfig& GetConfig() const { return mConfig; }

    // Timers, for tests: water, fertilizer, weed, stage, grapes.
    int GetWaterTimer() const { return mWaterTimer; }
    int GetFertilizerTimer() const { return mFertilizerTimer; }
    int GetWeedTimer() const { return mWeedTimer; }
    int GetStageTimer() const { return mStageTimer; }
    int GetGrapesTimer() const { return mGrapesTimer; }
    void SetStageTimer(int ms) { mStageTimer = ms; }

private:
    struct Need {
        int state = kNeedAbsent;
        TSpriteRef icon;
    };

    // A need's icon shows and its kind joins the list when it was absent.
    void ShowNeed(int kind);
    void RemoveNeed(int kind);
    void LayoutIcons();
    void PlayNeedAnimation(int kind, const char* function);
    void AdvanceNeedTimers(int ms);
    void AdvancePlant(int ms);
    void SetPlantPicture(const char* picture);
    void PlaySound(const std::shared_ptr<TSound>& sound);

    int mStage = 0;
    int mWalkTargetX = 0;
    bool mRipening = false;
    bool mComplete = false;
    int mRipeningTime = 0;
    bool mSoundPlayed = false;
    TClock* mClock = nullptr;
    uint8_t mGrapeKind = 0;
    bool mGrapesShown = false;
    TSpriteRef mHitMask;
    TSpriteRef mRoot;
    TAnimatedSpriteRef mSoil;
    TSpriteRef mGround;
    TAnimatedSpriteRef mDrySoil;
    TAnimatedSpriteRef mWeeds;
    TFxConteinerRef mDust;
    TFxConteinerRef mPesticide;
    TFxConteinerRef mWater;
    TSpriteRef mPlant;
    TSpriteRef mVine;
    TAnimatedSpriteRef mGrapes;
    TAnimatedSpriteRef mPrune;
    TSpriteRef mSign;
    TAnimatedSpriteRef mGrapeLabel;
    TSpriteRef mNeedHolder;
    TSpriteRef mBed;
    int mStageTimer = 0;
    int mWaterTimer = 0;
    int mFertilizerTimer = 0;
    int mWeedTimer = 0;
    int mGrapesTimer = 0;
    bool mTimersRunning = true;
    Need mNeeds[kNeedKinds];
    std::list<int> mNeedList;
    int mRipeningTimeLeft = 0;
    SeedbedConfig mConfig;
    std::shared_ptr<TSound> mQueueSound;
    std::shared_ptr<TSound> mWaterSound;
    std::shared_ptr<TSound> mTreeSound;
    bool mFirstUpdatePending = true;
    bool mTutorial = false;
};

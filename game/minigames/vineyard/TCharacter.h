// TCharacter: the vineyard's worker. He walks along the path above the rows,
// fetches a tool from the shed and works on a row; his animation, one per
// tool, moves him with the step callbacks while he works, and tells the row
// when the work starts and ends. The game gives him a command only while he
// is idle, and reads his state once a tick.
#pragma once

#include "core/animation/TAnimatedSprite.h"

#include <map>
#include <string>

class TClock;
class TSeedbed;

enum WorkerState : int {
    kWorkerIdle = 0,
    kWorkerWalking = 1,
    kWorkerEnteringShed = 2,
    kWorkerLeavingShed = 3,
    kWorkerWorking = 6,
};

class TCharacter {
public:
    static constexpr float kStartX = 120.0f;
    static constexpr float kStartY = 256.0f;
    static constexpr float kStep = 6.0f;
    static constexpr uint8_t kNoSeedTag = 255;

    TCharacter();
    // The callbacks are unbound and the animation ends.
    ~TCharacter();
    TCharacter(const TCharacter&) = delete;
    TCharacter& operator=(const TCharacter&) = delete;

    int Update();
    void WalkTo(float x);
    void EnterToolShed(int tool);
    void TakeSeedTag(uint8_t tag) { mSeedTag = tag; }
    void Work(TSeedbed* row);
    void Stop();
    int GetTool() const { return mTool; }
    uint8_t GetSeedTag() const { return mSeedTag; }
    int GetState() const { return mState; }
    TSeedbed* GetRow() const { return mRow; }
    float GetTargetX() const { return mTargetX; }
    void SetClock(TClock* clock);
    const TAnimatedSpriteRef& GetSprite() const { return mSprite; }
    float GetX() const;
    float GetY() const;

    // The animation scripts' callbacks.
    void StepRight() { Move(kStep, 0); }
    void StepLeft() { Move(-kStep, 0); }
    void StepUp() { Move(-kStep / 2, -kStep); }
    void StepDown() { Move(kStep / 2, kStep); }
    void TaskStarted();
    void TaskFinished();
    // Plays the event's sound once; an event the table lacks plays nothing.
    // Whether a sound was asked for.
    bool PlaySound(TString event);

private:
    // The tool's animation on the sprite, with the callbacks bound in it.
    void Setup();
    void Move(float dx, float dy);
    void Play(const char* function);
    void Unbind();

    int mState = kWorkerIdle;
    TAnimatedSpriteRef mSprite;
    uint8_t mSeedTag = kNoSeedTag;
    int mTool = 1;
    TSeedbed* mRow = nullptr;
    float mStepX = 0.0f;
    float mTargetX = kStartX;
    std::map<std::string, std::string> mEventSounds;
    // The script state the callbacks were bound in.
    lua_State* mBoundState = nullptr;
};

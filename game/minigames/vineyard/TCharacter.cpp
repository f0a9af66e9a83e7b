/*
 * Drives the worker as a small state machine over one animated sprite. WalkTo, EnterToolShed and
 * Work set the state and start a script function; Update then moves the state on when the walk
 * arrives or the animation stops playing. In between, the animation's script calls the bound
 * members to move the sprite, report the task to the row and play sounds. The sprite's matrix is
 * the only store of the position, shared by Move and the getters.
 */
#include "minigames/vineyard/TCharacter.h"

#include "core/animation/TAnimatedTexture.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"
#include "minigames/vineyard/TSeedbed.h"
#include "platform/sound/TSound.h"

#include <cmath>

namespace {

const char* ToolAnimation(int tool)
{
    switch (tool) {
    case kNeedSeed:
        return "anim/seed";
    case kNeedFertilizer:
        return "anim/fertilizer";
    case kNeedHoe:
        return "anim/hoe";
    case kNeedTrim:
        return "anim/trimming";
    default:
        return "anim/water";
    }
}

}  // namespace

TCharacter::TCharacter()
{
    mSprite = TAnimatedSprite::Create(0);
    mTargetX = kStartX;
    mSprite->mDrawSpec.mMatrix.m[2][0] = kStartX;
    mSprite->mDrawSpec.mMatrix.m[2][1] = kStartY;
    // Setup picks the animation by mTool, so the tool is set first. He starts with the water tool
    // and can serve a first water task without going to the shed.
    mTool = kNeedWater;
    Setup();
    mState = kWorkerIdle;
    mSeedTag = kNoSeedTag;
    for (const char* event : {"open_water", "seed", "fertilizer", "hoe", "trim", "close_water", "step"})
        mEventSounds[event] = std::string("audio/sfx/character/") + event + ".ogg";
}

TCharacter::~TCharacter()
{
    Unbind();
    if (mSprite) {
        mSprite->Die();
        if (TSprite* parent = mSprite->GetParent())
            parent->RemoveChild(mSprite);
    }
}

void TCharacter::Unbind()
{
    if (mBoundState)
        LuaUnbindObject(mBoundState, this);
    mBoundState = nullptr;
}

void TCharacter::Setup()
{
    TAnimatedTextureRef texture = TAnimatedTexture::Get(ToolAnimation(mTool), TString(), TString());
    // The old script ends and is unbound while mBoundState still names its state; only then does
    // the new texture bring the script that gets fresh bindings.
    mSprite->Die();
    Unbind();
    mSprite->SetTexture(texture);
    TScript* script = mSprite->GetLuaScript();
    lua_State* L = script ? script->GetState() : nullptr;
    if (!L)
        return;
    LuaBindMember(L, "StepRight", this, &TCharacter::StepRight);
    LuaBindMember(L, "StepLeft", this, &TCharacter::StepLeft);
    LuaBindMember(L, "StepUp", this, &TCharacter::StepUp);
    LuaBindMember(L, "StepDown", this, &TCharacter::StepDown);
    LuaBindMember(L, "GetX", this, &TCharacter::GetX);
    LuaBindMember(L, "GetY", this, &TCharacter::GetY);
    LuaBindMember(L, "TaskStarted", this, &TCharacter::TaskStarted);
    LuaBindMember(L, "TaskFinished", this, &TCharacter::TaskFinished);
    LuaBindMember(L, "PlaySound", this, &TCharacter::PlaySound);
    mBoundState = L;
}

void TCharacter::SetClock(TClock* clock)
{
    mSprite->SetClock(clock);
}

float TCharacter::GetX() const
{
    return mSprite->mDrawSpec.mMatrix.m[2][0];
}

float TCharacter::GetY() const
{
    return mSprite->mDrawSpec.mMatrix.m[2][1];
}

void TCharacter::Move(float dx, float dy)
{
    mSprite->mDrawSpec.mMatrix.m[2][0] += dx;
    mSprite->mDrawSpec.mMatrix.m[2][1] += dy;
}

void TCharacter::Play(const char* function)
{
    if (mSprite->GetAnimatedTexture())
        mSprite->Play(function);
}

int TCharacter::Update()
{
    switch (mState) {
    case kWorkerWalking:
        // Half a step of tolerance, so that he cannot step over the target and back: from 120 to
        // 250 he reaches 246 (4 off), then 252 (2 off) and stops there.
        if (std::fabs(mTargetX - GetX()) <= 3.0f)
            mState = kWorkerIdle;
        else
            Move(mStepX, 0);
        break;
    case kWorkerEnteringShed:
        if (!mSprite->IsPlaying(-1)) {
            // The tool's animation is swapped only now, when the entering one has played out.
            Setup();
            Play("LeaveToolShed");
            mState = kWorkerLeavingShed;
        }
        break;
    case kWorkerLeavingShed:
        if (!mSprite->IsPlaying(-1))
            mState = kWorkerIdle;
        break;
    case kWorkerWorking:
        if (!mSprite->IsPlaying(-1)) {
            if (mRow)
                mRow->WorkEnded(mTool);
            // With the row forgotten, a late callback from the script reaches no row.
            mRow = nullptr;
            mState = kWorkerIdle;
        }
        break;
    default:
        break;
    }
    return mState;
}

void TCharacter::WalkTo(float x)
{
    mTargetX = x;
    if (x <= GetX()) {
        mStepX = -kStep;
        Play("Left");
    } else {
        mStepX = kStep;
        Play("Right");
    }
    mState = kWorkerWalking;
}

void TCharacter::EnterToolShed(int tool)
{
    mTool = tool;
    // EnterToolShed clears the tag, so TakeSeedTag has to follow it, not precede it.
    mSeedTag = kNoSeedTag;
    Play("EnterToolShed");
    mState = kWorkerEnteringShed;
}

void TCharacter::Work(TSeedbed* row)
{
    mState = kWorkerWorking;
    // The row is set before the animation plays, because the script's TaskStarted and TaskFinished
    // are passed on through it.
    mRow = row;
    if (row)
        row->WorkStarted();
    Play("Work");
}

void TCharacter::Stop()
{
    Play("Stop");
}

void TCharacter::TaskStarted()
{
    if (mRow)
        mRow->TaskStarted(mTool);
}

void TCharacter::TaskFinished()
{
    if (mRow)
        mRow->TaskFinished(mTool);
}

bool TCharacter::PlaySound(TString event)
{
    auto found = mEventSounds.find(event.CStr());
    if (found == mEventSounds.end())
        return false;
    if (std::shared_ptr<TSound> sound = TSound::Get(found->second.c_str(), false, 0))
        sound->Play(false);
    return true;
}

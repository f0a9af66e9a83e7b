// TAnimatedSprite: a sprite whose frame is chosen by Lua code. Each one owns
// a script state holding the animation script library, its native functions
// bound to this sprite and the script of its animated texture. Play starts
// a function of that script on a fresh coroutine, which shows frames and
// waits between them; a task of the platform's per-frame task list resumes
// it on the platform clock or on a clock given to the sprite (a modal
// layer's, so that the animation stands still under a dialog). Main thread
// only.
#pragma once

#include "core/animation/TAnimatedTexture.h"
#include "core/sprites/TSprite.h"

#include "lua.h"

#include <memory>
#include <vector>

class TClock;
class TScript;
struct TScriptTaskSlot;

class TAnimatedSprite : public TSprite {
    VL_CLASS_IDENTITY(TAnimatedSprite, TSprite)

public:
    static std::shared_ptr<TAnimatedSprite> Create(int layer);

    explicit TAnimatedSprite(int layer);
    ~TAnimatedSprite() override;

    // The texture's frame is set to the sprite's before drawing and testing.
    void Render(const TDrawSpec& parent, int depth) override;
    // Without an origin of its own, the frame's registration point is the origin.
    TRect& GetBounds(TRect& out, const TDrawSpec& parent, int depth) override;
    bool HitTest(const TPoint& point, const TDrawSpec& parent, int threshold, int depth) override;
    // An animated texture also becomes the animation texture.
    void SetTexture(std::shared_ptr<TTexture> texture) override;

    // Starts the script function on a new coroutine (the script state is set
    // up first when there is none); nothing without an animation texture.
    void Play(const TString& function);
    // Stops the running animation.
    void Stop();
    // The clock of the animation's task (null: the platform time).
    void SetClock(TClock* clock);
    // The running animation's script, else the script state (set up first).
    TScript* GetLuaScript();
    const TAnimatedTextureRef& GetAnimatedTexture() const { return mAnimation; }
    int GetFrame() const { return mFrame; }

    // The script functions, bound into the script state under these names.
    void SetCurrentFrame(int frame);
    int WaitLuaNextFrame(lua_State* L);
    void Die();
    void Pause(bool pause, int depth);
    bool IsPlaying(int depth);
    bool Load(TString name, TString image, TString mask);
    TString GetScript();
    void SetAlpha(float alpha);
    void RemoveSprite();
    int32_t Random(int32_t low, int32_t high);

private:
    void SetUpScript();
    void BindScriptFunctions(lua_State* L);
    void RunTextureScript();
    void StopAnimation();
    // The script state leaves the task list and waits to be deleted.
    void RetireScriptState();
    // Deletes the retired scripts, unless code of this sprite's scripts is
    // running (it may be theirs).
    void DeleteRetired();
    bool IsRunningCode() const;
    // Makes the script state's globals the table that "_G" names.
    void AdoptAnimationGlobals();

    struct TOwnedScript {
        TScript* mScript = nullptr;
        std::shared_ptr<TScriptTaskSlot> mSlot;
    };
    TOwnedScript Retire(TOwnedScript& owned);

    int mFrame = 0;
    TAnimatedTextureRef mAnimation;
    TClock* mClock = nullptr;
    TOwnedScript mScriptState;
    TOwnedScript mAnimationTask;
    std::vector<TOwnedScript> mRetiredAnimations;
    std::vector<TOwnedScript> mRetiredStates;
    // Calls into this sprite's Lua code in progress outside the task list.
    int mCodeDepth = 0;
};

using TAnimatedSpriteRef = std::shared_ptr<TAnimatedSprite>;

// The sprite as an animated sprite (sharing ownership), else empty.
TAnimatedSpriteRef SharedAnimatedSpriteCast(TSprite* sprite);

// TLuaParticleSystem: one scripted particle effect. A Lua script state
// describes it: the script declares the particle record member by member,
// the capacity, texture and blend mode, compiles init and anim statements
// into node streams and defines Update, which creates particles and
// finally calls Done. Game code may publish native nodes to the script
// (RegisterValue), then loads the script, updates and draws the system.
// With "lpsonescript" on, all systems share one script state.
#pragma once

#include "core/base/Geometry.h"
#include "core/base/TString.h"
#include "core/particles/ParticleEval.h"
#include "core/particles/TParticleBatch.h"
#include "core/particles/TParticleFunction.h"

#include "lua.h"

#include <map>
#include <memory>
#include <vector>

class TParticleCollection;
class TParticleRenderer;
class TScript;
class TScriptCode;

class TLuaParticleSystem {
public:
    // Records hold at most this many floats (the count is 8 bits wide).
    static constexpr int kMaxFloatsPerParticle = 255;
    static constexpr int kWidthPoolSize = 1024;
    // A system holds at most this many particles: larger capacities are
    // refused like a failed allocation, so that a script's number cannot
    // take the process's memory.
    static constexpr int kMaxParticles = 65536;

    // A null renderer: the system draws with a T2dParticleRenderer of its own.
    explicit TLuaParticleSystem(TParticleRenderer* renderer = nullptr);
    virtual ~TLuaParticleSystem();
    TLuaParticleSystem(const TLuaParticleSystem&) = delete;
    TLuaParticleSystem& operator=(const TLuaParticleSystem&) = delete;

    // Runs a particle script: a file name when the text contains ".lua",
    // else the text itself. False only for a file that cannot be found or
    // compiled.
    virtual bool Load(const TString& text);
    // Runs the script's Update with the seconds, then the anim stream over
    // every live particle.
    virtual void Update(int32_t elapsedMs);

    // Discards what the script built and sets the script state up again.
    void Reset();
    // Publishes a native node as the script global name; returns its member
    // index (-1 for the first). The node must outlive the streams.
    int32_t RegisterValue(const TString& name, TParticleFunction* node);
    void Draw(const TVec3& origin);
    bool IsDone() const { return mDone; }

    // The script functions' native sides.
    void SetNumParticles(int32_t capacity);
    TParticleMember Allocate(uint8_t count);
    void _SetTexture(const TString& name);
    void CreateParticles(float count);
    int32_t GetParticleCount() const;
    void Done() { mDone = true; }
    void AccumulateInitStream();
    void AccumulateAnimStream();
    int CompileParam(lua_State* L);
    // Allocate for scripts: the member as a ParticleMemberMT userdata.
    int AllocateForScript(lua_State* L);
    int GetParticleMemberParts(lua_State* L);
    void SetRendererOption1(TString name, float x);
    void SetRendererOption2(TString name, float x, float y);
    void SetRendererOption3(TString name, float x, float y, float z);
    void SetRendererOption4(TString name, float x, float y, float z, float w);

    // A new node of the command's class; empty, with "Type not found" sent
    // to the script's _ALERT, for a name without one.
    std::shared_ptr<TParticleFunction> CreateCommand(const TString& name);
    // The external value at a position of the list, null outside it.
    TParticleFunction* GetExternal(int64_t position) const;

    // Views for callers and tests.
    TScript* GetScript() const { return mScript; }
    TParticleRenderer* GetRenderer() const { return mRenderer; }
    const TParticleCollection& GetCollection() const { return *mCollection; }
    const TParticleStream& GetInitStream() const { return mInitStream; }
    const TParticleStream& GetAnimStream() const { return mAnimStream; }
    const TParticleStream& GetPending() const { return mPending; }
    uint8_t GetFloatsPerParticle() const { return mFloatsPerParticle; }
    const TString& GetFolder() const { return mFolder; }
    int32_t GetId() const { return mId; }

    // The search path of a script file in the folder.
    static TString ScriptSearchPath(const TString& folder);
    // The number of live systems.
    static int GetSystemCount();
    // The script state that all systems share in the "lpsonescript" mode, or null.
    static TScript* GetSharedScript();

private:
    // Attached to the shared script state (whatever the setting says now:
    // a system keeps the state it was set up with until its next reset).
    bool IsShared() const;
    void AddCommand(const TString& name, TParticleFactory factory);
    void RegisterCommands();
    void BindFunctions();
    // A fresh script state with the math library, ParticleMemberMT and the
    // generator's functions (and, in the shared mode, becoming the shared one).
    void MakeScriptState(bool shared);
    void RunLibrary();
    void LeaveScriptState(bool destroying);
    void SetUpPass(TParticleContext& context, TParticleEvalFrame& frame, TParticleStack& stack, uint32_t ms);
    void UpdateParticles(int32_t elapsedMs);
    // The stream over the records, a batch at a time when it can be planned,
    // else one particle at a time; alive flags per record.
    void RunStream(const TParticleStream& stream, TParticleBatch& batch, float* const* records, int count,
                   uint32_t elapsedMs, bool* alive);
    // Compiles the value at the index into the pending list; false when it
    // gives no width at all.
    bool CompileValue(lua_State* L, int index, int* width);
    bool CompileTable(lua_State* L, int index, int* width);
    void AppendCommand(lua_State* L, const TString& name, int params, int count, int* width);
    void Accumulate(TParticleStream& stream);
    void PushMember(lua_State* L, TParticleMember member);

    bool mOwnsRenderer = false;
    TParticleRenderer* mRenderer = nullptr;
    TParticleCollection* mCollection = nullptr;
    TScript* mScript = nullptr;
    int32_t mId = 0;
    std::shared_ptr<TScriptCode> mScriptCode;
    TString mFolder;
    float* mBuffer = nullptr;
    uint8_t mFloatsPerParticle = 0;
    std::vector<uint8_t> mMemberWidths;
    std::vector<TParticleFunction*> mExternals;
    std::map<TString, TParticleFactory> mCommands;
    uint8_t mWidthPool[kWidthPoolSize] = {};
    uint8_t mWidthPoolUsed = 0;
    TParticleStream mInitStream;
    TParticleStream mAnimStream;
    TParticleStream mPending;
    float mAlphaScale = 1.0f;
    bool mDone = false;
    float mPendingCount = 0;
    // The stack and context of the passes, kept so that a pass allocates nothing.
    std::unique_ptr<TParticleStack> mStack;
    std::unique_ptr<TParticleContext> mContext;
    TParticleBatch mInitBatch;
    TParticleBatch mAnimBatch;
};

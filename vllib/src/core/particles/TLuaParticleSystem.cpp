// The scripted particle system: its life, its script state (own or shared),
// loading, updating, creating and drawing particles.
#include "core/particles/TLuaParticleSystem.h"

#include "core/assets/TAssetMap.h"
#include "core/base/DebugLog.h"
#include "core/base/SystemHelpers.h"
#include "core/files/TFile.h"
#include "core/particles/ParticleRandom.h"
#include "core/particles/T2dParticleRenderer.h"
#include "core/particles/TParticleCollection.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"
#include "core/scripthost/TScriptCode.h"
#include "platform/app/Settings.h"
#include "platform/renderer/TTexture.h"

#include "lualib.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Runs particle effects that Lua scripts describe. Reset prepares a script state and an empty
// record layout, Load runs the script that declares members, capacity and streams, and Update
// calls the script's own Update before running the anim stream over the live particles in batches.
// Records, streams and renderer settings belong to one system, but in the shared mode several
// systems work in one Lua state, so its globals are bound again or numbered per system. The
// variables here count the live systems and the users of that shared state.
int gParticleSystemCount = 0;
TScript* gSharedParticleScript = nullptr;
int gSharedParticleScriptUsers = 0;
int32_t gNextParticleSystemId = 0;

bool SharedMode()
{
    return IsEnabled("lpsonescript");
}

// The 16 bytes of a fresh GUID are taken as four 32-bit words, so each run of the program gets a
// different random sequence.
void SeedSharedGenerator()
{
    gParticleRandom = new TRandom();
    uint8_t guid[16];
    MakeGuid(guid);
    uint32_t words[4];
    std::memcpy(words, guid, sizeof words);
    gParticleRandom->SeedByArray(words, 4);
}

}  // namespace

int TLuaParticleSystem::GetSystemCount()
{
    return gParticleSystemCount;
}

bool TLuaParticleSystem::IsShared() const
{
    // Without the null test, a system that has no state yet would count as shared while no shared
    // state exists, since both pointers are null.
    return mScript && mScript == gSharedParticleScript;
}

TScript* TLuaParticleSystem::GetSharedScript()
{
    return gSharedParticleScript;
}

TLuaParticleSystem::TLuaParticleSystem(TParticleRenderer* renderer)
    : mRenderer(renderer), mStack(std::make_unique<TParticleStack>()),
      mContext(std::make_unique<TParticleContext>())
{
    if (!mRenderer) {
        mRenderer = new T2dParticleRenderer();
        mOwnsRenderer = true;
    }
    mCollection = new TParticleCollection();
    if (!gParticleRandom)
        SeedSharedGenerator();
    ++gParticleSystemCount;
    // Reset comes last because it clears the collection and runs the renderer's init script, so
    // both objects must exist by now.
    Reset();
}

TLuaParticleSystem::~TLuaParticleSystem()
{
    // The generator lives as long as any system does; the next system constructed after this point
    // seeds a new one.
    if (--gParticleSystemCount == 0) {
        delete gParticleRandom;
        gParticleRandom = nullptr;
    }
    LeaveScriptState(true);
    delete[] mBuffer;
    delete mCollection;
    if (mOwnsRenderer)
        delete mRenderer;
}

// A system that leaves the shared state does not take it down with it
// while others use it; its closures are disarmed, and when it goes for good
// its numbered Update with it.
void TLuaParticleSystem::LeaveScriptState(bool destroying)
{
    if (!IsShared()) {
        delete mScript;
        mScript = nullptr;
        return;
    }
    lua_State* L = mScript->GetState();
    LuaUnbindObject(L, this);
    if (--gSharedParticleScriptUsers == 0) {
        delete gSharedParticleScript;
        gSharedParticleScript = nullptr;
    } else if (destroying) {
        mScript->DoLuaString(TString::Format("Update%d=nil", mId));
        // A threshold of 0 lies below the memory in use, so Lua collects at once and frees what
        // the dropped UpdateN function held; the second call then asks for a threshold of 20
        // Kbytes.
        lua_setgcthreshold(L, 0);
        lua_setgcthreshold(L, 20);
    }
    mScript = nullptr;
}

void TLuaParticleSystem::Reset()
{
    mWidthPoolUsed = 0;
    // The planned steps hold raw pointers to nodes that the streams own, and a plan is checked
    // only against the record length, so both plans have to go together with the streams.
    mInitBatch.Forget();
    mAnimBatch.Forget();
    mPending.clear();
    mAnimStream.clear();
    mInitStream.clear();
    mExternals.clear();
    mMemberWidths.clear();
    mCollection->Clear();
    delete[] mBuffer;
    mBuffer = nullptr;
    bool shared = SharedMode();
    // A new state is made for every reset in the unshared mode, but in the shared mode only when
    // no shared state exists. A system already attached to the shared state takes neither branch
    // below and keeps it.
    bool fresh = !(shared && gSharedParticleScript);
    if (fresh) {
        MakeScriptState(shared);
    } else if (mScript != gSharedParticleScript) {
        delete mScript;
        mScript = gSharedParticleScript;
        ++gSharedParticleScriptUsers;
    }
    RegisterCommands();
    BindFunctions();
    // The library runs once per script state, after the commands and functions are bound; a system
    // that joins the shared state finds it already loaded.
    if (fresh)
        RunLibrary();
    // The count restarts at zero before the init string runs, so the renderer's members take the
    // first floats of the record, where CreateParticles copies the renderer's defaults.
    mFloatsPerParticle = 0;
    // Both temporary strings live until the call ends, so the pointer stays valid. The text and
    // the length come from two calls, so the renderer must return the same script each time.
    mScript->RunChunk(mRenderer->GetInitScript().CStr(), size_t(mRenderer->GetInitScript().Length()),
                      "TLuaParticleSystem ParticleRenderer init string");
}

void TLuaParticleSystem::MakeScriptState(bool shared)
{
    LeaveScriptState(false);
    mScript = new TScript();
    lua_State* L = mScript->GetState();
    lua_pushcfunction(L, luaopen_math);
    lua_pushstring(L, "math");
    lua_call(L, 1, 0);
    lua_newtable(L);
    lua_setglobal(L, "ParticleMemberMT");
    // The unary plus turns the lambda into a plain function pointer, from which the binding can
    // deduce the argument types.
    LuaBindFunction(L, "RandomRange", +[](int32_t min, int32_t max) { return ParticleRandom().Range(min, max); });
    LuaBindFunction(L, "RandomFloat", +[]() { return ParticleRandomUnit(); });
    if (shared) {
        gSharedParticleScript = mScript;
        ++gSharedParticleScriptUsers;
    }
}

TString TLuaParticleSystem::ScriptSearchPath(const TString& folder)
{
    return folder + "?;assets/?;assets/fx/?";
}

bool TLuaParticleSystem::Load(const TString& text)
{
    // A fraction or debt of particles left by the previous script must not carry over into the new
    // one.
    mPendingCount = 0;
    // Another system may have set up or joined the shared state since.
    if (IsShared())
        BindFunctions();
    if (text.Find(".lua") < 0) {
        mScript->DoLuaString(text);
    } else {
        if (!FileExists(text.CStr()))
            return false;
        int slash = text.FindChar('/', 4, 0);
        // The folder keeps its trailing slash because the search path and _SetTexture append to it
        // directly; it is empty when no slash is found.
        mFolder = slash >= 0 ? text.Mid(0, slash + 1) : TString();
        mScriptCode = TScriptCode::Get(text, ScriptSearchPath(mFolder));
        if (!mScriptCode)
            return false;
        mScript->DoLuaString(mScriptCode->GetChunk(), int(mScriptCode->GetLength()));
    }
    if (IsShared()) {
        // Every script of the shared state defines the same global Update, so it is copied to a
        // numbered name at once, before the next system's Load overwrites it. With id 7 the copy
        // is Update7.
        mId = gNextParticleSystemId++;
        mScript->DoLuaString(TString::Format("Update%d=Update", mId));
    }
    mDone = false;
    return true;
}

void TLuaParticleSystem::Update(int32_t elapsedMs)
{
    double seconds = elapsedMs / 1000.0;
    // The three functions are globals of the shared state and may still point at the system that
    // bound them last, so they are bound to this one before its Update runs. For id 3 and 16 ms
    // the text is "Update3(0.016000);".
    if (IsShared()) {
        lua_State* L = mScript->GetState();
        LuaBindMember(L, "CreateParticles", this, &TLuaParticleSystem::CreateParticles);
        LuaBindMember(L, "Done", this, &TLuaParticleSystem::Done);
        LuaBindMember(L, "GetParticleCount", this, &TLuaParticleSystem::GetParticleCount);
        mScript->DoLuaString(TString::Format("Update%d(%f);", mId, seconds));
    } else {
        mScript->DoLuaString(TString::Format("Update(%f);", seconds));
    }
    // The script goes first, so particles it creates in this call are animated in the same call,
    // with the full elapsed time.
    UpdateParticles(elapsedMs);
}

void TLuaParticleSystem::SetUpPass(TParticleContext& context, TParticleEvalFrame& frame, TParticleStack& stack,
                                   uint32_t ms)
{
    context.SetWidths(mMemberWidths.data(), uint32_t(mMemberWidths.size()));
    context.mElapsedMs = ms;
    // The stride is in bytes and the nodes count in floats: 40 bytes are 10 floats.
    context.mRecordFloats = mCollection->GetStride() / 4;
    frame.mSystem = this;
    frame.mStack = &stack;
}

void TLuaParticleSystem::RunStream(const TParticleStream& stream, TParticleBatch& batch, float* const* records,
                                   int count, uint32_t elapsedMs, bool* alive)
{
    TParticleContext& context = *mContext;
    uint32_t recordFloats = context.mRecordFloats;
    // The plan is made on first use and again when the record length changes, because member
    // bounds are checked while planning and not while running.
    if (!batch.IsPlannedFor(recordFloats))
        batch.Plan(stream, recordFloats);
    if (batch.CanRun()) {
        batch.Execute(this, records, count, elapsedMs, alive, *mStack, context);
        return;
    }
    TParticleEvalFrame frame;
    frame.mSystem = this;
    frame.mStack = mStack.get();
    // The fallback for a stream that cannot be batched. The frame is emptied for each particle so
    // that no value of the previous one is seen; the elapsed time comes from the context SetUpPass
    // filled.
    for (int i = 0; i < count; ++i) {
        context.mParticle = records[i];
        context.mAlive = true;
        frame.mBase = frame.mTop = 0;
        RunParticleStream(stream, context, frame);
        alive[i] = context.mAlive;
    }
}

void TLuaParticleSystem::UpdateParticles(int32_t elapsedMs)
{
    if (mCollection->GetCount() == 0)
        return;
    TParticleEvalFrame frame;
    mStack->Clear(false);
    SetUpPass(*mContext, frame, *mStack, uint32_t(elapsedMs));
    TParticleList::iterator lanes[TParticleBatch::kLanes];
    float* records[TParticleBatch::kLanes];
    bool alive[TParticleBatch::kLanes];
    for (auto it = mCollection->LiveBegin(); it != mCollection->LiveEnd();) {
        int count = 0;
        // The iterator moves past the whole batch before Kill is called, so the loop does not
        // advance from an iterator that Kill was given.
        for (; it != mCollection->LiveEnd() && count < TParticleBatch::kLanes; ++it, ++count) {
            lanes[count] = it;
            records[count] = *it;
            alive[count] = true;
        }
        RunStream(mAnimStream, mAnimBatch, records, count, uint32_t(elapsedMs), alive);
        for (int i = 0; i < count; ++i)
            if (!alive[i])
                mCollection->Kill(lanes[i]);
    }
}

void TLuaParticleSystem::CreateParticles(float count)
{
    if (mCollection->GetCapacity() == 0)
        return;
    // The loop runs while the sum is above zero, so a fraction creates its particle early and
    // leaves a debt. From 0, calls with 0.4 leave -0.6 after one particle, then -0.2 with none,
    // then 0.2, which makes one more and leaves -0.8.
    mPendingCount += count;
    TParticleEvalFrame frame;
    mStack->Clear(true);
    SetUpPass(*mContext, frame, *mStack, 0);
    uint32_t recordFloats = mContext->mRecordFloats;
    // A record shorter than the renderer's values takes only the defaults that fit: 6 of 10 for a
    // record of 6 floats.
    uint32_t defaults = std::min(uint32_t(mRenderer->GetValueCount()), recordFloats);
    float* records[TParticleBatch::kLanes];
    bool alive[TParticleBatch::kLanes];
    bool full = false;
    while (mPendingCount > 0 && !full) {
        int made = 0;
        while (mPendingCount > 0 && made < TParticleBatch::kLanes) {
            mPendingCount -= 1;
            float* record = mCollection->Create();
            if (!record) {
                full = true;
                break;
            }
            std::memset(record, 0, recordFloats * sizeof(float));
            std::memcpy(record, mRenderer->GetDefaults(), defaults * sizeof(float));
            records[made] = record;
            alive[made++] = true;
        }
        // Particles made before the collection ran full still get their init pass. The alive flags
        // are not read afterwards, so an init statement cannot kill a particle.
        if (made > 0)
            RunStream(mInitStream, mInitBatch, records, made, 0, alive);
    }
}

void TLuaParticleSystem::SetNumParticles(int32_t capacity)
{
    delete[] mBuffer;
    mBuffer = nullptr;
    // The product is formed before the capacity is checked, so it needs 64 bits; the largest
    // accepted one is 65536 * 255 = 16,711,680 floats.
    uint64_t floats = uint64_t(capacity < 0 ? 0 : capacity) * mFloatsPerParticle;
    if (capacity > 0 && capacity <= kMaxParticles && mFloatsPerParticle > 0)
        mBuffer = new (std::nothrow) float[floats];
    if (!mBuffer) {
        // An empty collection makes CreateParticles return at once, so the effect goes on running
        // its script without particles.
        mCollection->Init(0, mFloatsPerParticle, nullptr);
        if (capacity > 0)
            DebugLog("SetNumParticles: no room for %d particles of %d floats", capacity, int(mFloatsPerParticle));
        return;
    }
    // The record length is fixed here, so members have to be allocated before the capacity is set.
    mCollection->Init(capacity, mFloatsPerParticle, mBuffer);
}

TParticleMember TLuaParticleSystem::Allocate(uint8_t count)
{
    TParticleMember member{int16_t(mFloatsPerParticle), count};
    // The sum is taken as int before it is narrowed to 8 bits: 250 + 10 is refused as 260 and
    // cannot wrap to 4. A refused member has count 0, which the batch planner does not accept.
    if (int(mFloatsPerParticle) + count > kMaxFloatsPerParticle ||
        mMemberWidths.size() >= size_t(TParticleContext::kMaxMembers)) {
        DebugLog("Allocate: %d more floats refused, a particle holds at most %d floats in %d members", int(count),
                 kMaxFloatsPerParticle, TParticleContext::kMaxMembers);
        member.mCount = 0;
        return member;
    }
    mFloatsPerParticle = uint8_t(mFloatsPerParticle + count);
    mMemberWidths.push_back(count);
    return member;
}

int32_t TLuaParticleSystem::RegisterValue(const TString& name, TParticleFunction* node)
{
    mExternals.push_back(node);
    // The node is already in the list, so the first one gets -1 and the second -2. Being negative,
    // these indices cannot be confused with a float offset in the record. The list does not own
    // the node.
    auto index = int32_t(-int32_t(mExternals.size()));
    TParticleMember member{int16_t(index), node->GetResultWidth(0, nullptr)};
    lua_State* L = mScript->GetState();
    PushMember(L, member);
    lua_setglobal(L, name.CStr());
    node->mName = name;
    return index;
}

TParticleFunction* TLuaParticleSystem::GetExternal(int64_t position) const
{
    if (position < 0 || position >= int64_t(mExternals.size()))
        return nullptr;
    return mExternals[size_t(position)];
}

void TLuaParticleSystem::_SetTexture(const TString& name)
{
    TAssetMap map;
    map.AddAsset(name, nullptr, true);
    TTextureRef texture = map.Contains(name) ? map.GetTexture(name) : nullptr;
    // The name is tried as given first, then inside the script's folder; when neither gives a
    // texture, the renderer keeps the one it has.
    if (!texture) {
        TString local = mFolder + name;
        map.AddAsset(local);
        texture = map.Contains(local) ? map.GetTexture(local) : nullptr;
    }
    if (texture)
        mRenderer->SetTexture(texture);
}

void TLuaParticleSystem::Draw(const TVec3& origin)
{
    if (mCollection->GetCount() != 0)
        mRenderer->Draw(origin, mAlphaScale, mCollection->GetLive(), mCollection->GetCapacity());
}

int32_t TLuaParticleSystem::GetParticleCount() const
{
    return mCollection->GetCount();
}

void TLuaParticleSystem::SetRendererOption1(TString name, float x)
{
    SetRendererOption4(name, x, 0, 0, 0);
}

void TLuaParticleSystem::SetRendererOption2(TString name, float x, float y)
{
    SetRendererOption4(name, x, y, 0, 0);
}

void TLuaParticleSystem::SetRendererOption3(TString name, float x, float y, float z)
{
    SetRendererOption4(name, x, y, z, 0);
}

void TLuaParticleSystem::SetRendererOption4(TString name, float x, float y, float z, float w)
{
    // The shorter forms fill up with zeros, so a renderer may read four floats whichever form the
    // script called.
    const float values[4] = {x, y, z, w};
    mRenderer->SetOption(name, values);
}

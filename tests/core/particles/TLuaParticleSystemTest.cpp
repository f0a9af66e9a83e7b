// The scripted particle system: loading text and files, updating, creating
// and removing particles, the record layout and its limits, external
// values, and the shared script state of "lpsonescript".
#include "ParticleSystemFixture.h"

#include "core/particles/ParticleRandom.h"
#include "core/particles/TParticleCollection.h"
#include "platform/app/Settings.h"

#include <cstring>

namespace {

using TLuaParticleSystemTest = ParticleSystemTest;

// A native value of two floats, as game code publishes an emitter's place.
class FEmitter : public TParticleFunction {
public:
    // The width declared here has to match the number of floats that Evaluate pushes, since
    // scripts are checked against it, as when vOther[3] is refused below.
    uint8_t GetResultWidth(uint8_t, const uint8_t*) const override { return 2; }
    bool Evaluate(TParticleContext&, TParticleEvalFrame& frame) override { return frame.Push(mPlace, 2); }
    float mPlace[2] = {30, 40};
};

TEST_F(TLuaParticleSystemTest, TextWithoutLuaRunsAsScript)
{
    EXPECT_TRUE(System().Load("loaded = 7"));
    EXPECT_EQ(Eval("loaded"), "7");
    EXPECT_TRUE(System().GetFolder().Length() == 0);
}

TEST_F(TLuaParticleSystemTest, AFileIsFoundThroughItsFolderAndTheEffectsFolder)
{
    // Places are tried from left to right: the script's own folder, then the assets, then that
    // folder within the assets.
    EXPECT_STREQ(TLuaParticleSystem::ScriptSearchPath("fx/").CStr(), "fx/?;assets/?;assets/fx/?");
    PutAsset("fx/smoke.lua", "loaded = 'smoke'");
    EXPECT_TRUE(System().Load("fx/smoke.lua"));
    EXPECT_STREQ(System().GetFolder().CStr(), "fx/");
    EXPECT_EQ(Eval("loaded"), "smoke");
    EXPECT_FALSE(System().Load("fx/missing.lua"));
    EXPECT_STREQ(System().GetFolder().CStr(), "fx/");
    // A file that is found but does not compile fails the load just as a missing one does.
    PutAsset("broken.lua", "this is not lua");
    EXPECT_FALSE(System().Load("broken.lua"));
}

TEST_F(TLuaParticleSystemTest, UpdatePassesSecondsToTheScriptAndMillisecondsToTheStream)
{
    // The script's Update creates the particle on the exact value 0.04, while the stream adds
    // fAge() to float 10, the first after the renderer's ten.
    ASSERT_TRUE(System().Load("pAge = Allocate(1)\n"
                              "SetNumParticles(4)\n"
                              "pAge:Anim(pAge + fAge())\n"
                              "function Update(s) seconds = string.format('%f', s); if s == 0.04 then CreateParticles(1) end end"));
    System().Update(40);
    EXPECT_EQ(Eval("seconds"), "0.040000");
    ASSERT_EQ(System().GetParticleCount(), 1);
    const float* record = System().GetCollection().GetLive().front();
    // The particle was created during this same update and has already aged by 40, so the script's
    // Update runs before the Anim stream.
    EXPECT_EQ(record[10], 40);
    System().Update(12);
    // The pointer taken before the second update still reads the right record, as records stay in
    // place while they live: 40 + 12 = 52.
    EXPECT_EQ(record[10], 52);
}

TEST_F(TLuaParticleSystemTest, CreationStopsAtTheCapacityAndKeepsFractions)
{
    Run("SetNumParticles(2)");
    System().CreateParticles(3);
    EXPECT_EQ(System().GetParticleCount(), 2);
    TLuaParticleSystem other;
    Run(other, "SetNumParticles(10)");
    // Half a particle each time: one on every second call.
    for (int expected : {1, 1, 2, 2, 3}) {
        other.CreateParticles(0.5f);
        EXPECT_EQ(other.GetParticleCount(), expected);
    }
    // Without a capacity nothing is remembered.
    TLuaParticleSystem empty;
    empty.CreateParticles(5);
    Run(empty, "SetNumParticles(3)");
    // Asking for zero would bring out any particles still owed from the request for five, had it
    // been carried over.
    empty.CreateParticles(0);
    EXPECT_EQ(empty.GetParticleCount(), 0);
}

TEST_F(TLuaParticleSystemTest, CapacitiesBeyondTheLimitAreRefused)
{
    Run("SetNumParticles(3)");
    Run("SetNumParticles(100000)");
    EXPECT_TRUE(LogHas("SetNumParticles: no room for 100000 particles")) << LogText();
    // A refused request does not keep the earlier room for three: the capacity drops to 0, and
    // creating particles then does nothing.
    EXPECT_EQ(System().GetCollection().GetCapacity(), 0);
    System().CreateParticles(2);
    EXPECT_EQ(System().GetParticleCount(), 0);
    Run("SetNumParticles(-5)");
    EXPECT_EQ(System().GetCollection().GetCapacity(), 0);
    // 65536 is accepted, and the refusals before it do not stop a later valid request.
    Run("SetNumParticles(65536)");
    EXPECT_EQ(System().GetCollection().GetCapacity(), 65536);
}

TEST_F(TLuaParticleSystemTest, NewParticlesStartFromTheRenderersDefaultsAndTheInitStream)
{
    ASSERT_TRUE(System().Load("SetNumParticles(2); pScale:Init(3); pExtra = Allocate(1)"));
    // pExtra came after the buffer: the records stay ten floats.
    EXPECT_EQ(System().GetCollection().GetStride(), 40u);
    System().CreateParticles(1);
    const float* p = System().GetCollection().GetLive().front();
    // The record is the renderer's defaults with float 4, the scale, replaced by the Init stream's
    // 3.
    EXPECT_EQ(std::vector<float>(p, p + 10), (std::vector<float>{0, 0, 0, -1, 3, 1, 1, 1, 1, 0}));
}

TEST_F(TLuaParticleSystemTest, AnExpiredParticleIsRemovedAndItsSlotReusedFirst)
{
    // The cycle numbers the three particles 0, 1 and 2, so the expiry test of pId <= 0 picks out
    // the first alone.
    ASSERT_TRUE(System().Load("pId = Allocate(1); SetNumParticles(3); pId:Init(fOpenCycle(0, 3, 3))\n"
                              "Anim(fExpire(fLessEqual(pId, 0)))"));
    EXPECT_EQ(System().GetCollection().GetStride(), 44u);
    System().CreateParticles(3);
    // This is a reference to the live list, so it follows the removal and the creation below.
    const TParticleList& live = System().GetCollection().GetLive();
    float* first = live.front();
    EXPECT_EQ(first[10], 0);
    System().Update(1);
    EXPECT_EQ(System().GetParticleCount(), 2);
    EXPECT_EQ(System().GetCollection().GetFree().front(), first);
    System().CreateParticles(1);
    // The new particle takes the record just freed, but joins the live list at its end.
    EXPECT_EQ(live.back(), first);
}

TEST_F(TLuaParticleSystemTest, ScriptMembersFollowTheRenderersTen)
{
    Run("a = Allocate(3); b = Allocate(1)");
    EXPECT_EQ(Eval("GetParticleMemberParts(a)"), "10");
    // Eval shows a single value, so both results are stored in globals first. Member a fills
    // floats 10 to 12, which puts b at 13.
    Run("first, count = GetParticleMemberParts(b)");
    EXPECT_EQ(Eval("first .. 'x' .. count"), "13x1");
    EXPECT_EQ(System().GetFloatsPerParticle(), 14);
}

TEST_F(TLuaParticleSystemTest, RecordsBeyond255FloatsAreRefused)
{
    Run("big = Allocate(200)");
    EXPECT_EQ(System().GetFloatsPerParticle(), 210);
    // 210 + 46 = 256 is one float too many, while 45 below reaches 255 exactly. A refusal leaves
    // the total as it was, so later, smaller members can still be allocated.
    Run("more = Allocate(46)");
    EXPECT_TRUE(LogHas("Allocate: 46 more floats refused")) << LogText();
    EXPECT_EQ(System().GetFloatsPerParticle(), 210);
    Run("first, count = GetParticleMemberParts(more)");
    // The refused member is still a usable value of width 0, not nil, so a script that goes on
    // using it does not stop with a Lua error.
    EXPECT_EQ(Eval("count"), "0");
    Run("last = Allocate(45)");
    EXPECT_EQ(System().GetFloatsPerParticle(), 255);
    // The refused member compiles to nothing that reaches beyond the record.
    Run("SetNumParticles(2); more:Init(Vec2(1, 2)); more:Anim(more + 1); Anim(more[1])");
    System().CreateParticles(2);
    System().Update(10);
    // Statements on the refused member must not cost the particles their lives either.
    EXPECT_EQ(System().GetParticleCount(), 2);
}

TEST_F(TLuaParticleSystemTest, MembersAllocatedAfterTheBufferAreNeverReachedThroughIt)
{
    // The buffer has records of ten floats, while late is given floats 10 to 13. Written through
    // the first record, it would land on floats 0 to 3 of the next.
    ASSERT_TRUE(System().Load("SetNumParticles(2); late = Allocate(4)\n"
                              "late:Init(Color(1, 2, 3, 4)); late:Anim(late * 2); Anim(late[2]); Anim(fVec(late[1]))"));
    System().CreateParticles(2);
    System().Update(10);
    const TParticleList& live = System().GetCollection().GetLive();
    ASSERT_EQ(live.size(), 2u);
    // The first record's neighbour starts with the renderer's defaults untouched.
    EXPECT_EQ(live.back()[0], 0);
    EXPECT_EQ(live.back()[3], -1);
}

TEST_F(TLuaParticleSystemTest, RegisteredValuesBecomeReadOnlyMembers)
{
    FEmitter emitter, other;
    // Registered values are numbered downwards from -1, which keeps them apart from record
    // members, whose offsets count up from 0.
    EXPECT_EQ(System().RegisterValue("vEmitter", &emitter), -1);
    EXPECT_EQ(System().RegisterValue("vOther", &other), -2);
    EXPECT_STREQ(emitter.mName.CStr(), "vEmitter");
    // The values are registered before Load and are still known to the script it runs.
    ASSERT_TRUE(System().Load("SetNumParticles(1); pPosition:Init(vEmitter + Vec2(1, 1)); pScale:Init(vOther[2])"));
    System().CreateParticles(1);
    const float* p = System().GetCollection().GetLive().front();
    EXPECT_EQ(p[0], 31);
    EXPECT_EQ(p[1], 41);
    // Script indices start at 1, so vOther[2] is the second float, 40.
    EXPECT_EQ(p[4], 40);
    // Index 3 lies past a width of 2, and -9 belongs to neither registered value. Both statements
    // must leave the update able to run to its end.
    Run("Anim(vOther[3]); Anim(CreateValue('index', {-9, 1}))");
    System().Update(1);
    EXPECT_TRUE(LogHas("Out of range parameter index [3] when indexing vOther")) << LogText();
}

TEST_F(TLuaParticleSystemTest, DoneHoldsUntilTheNextLoad)
{
    ASSERT_TRUE(System().Load("function Update(s) Done() end"));
    EXPECT_FALSE(System().IsDone());
    System().Update(12);
    EXPECT_TRUE(System().IsDone());
    ASSERT_TRUE(System().Load("x = 1"));
    // A successful Load clears the flag, so a finished system can be used again for another
    // script.
    EXPECT_FALSE(System().IsDone());
}

TEST_F(TLuaParticleSystemTest, ResetDiscardsTheScriptsWork)
{
    ASSERT_TRUE(System().Load("SetNumParticles(4); pScale:Anim(2); kept = 1"));
    System().CreateParticles(2);
    System().Reset();
    EXPECT_EQ(System().GetParticleCount(), 0);
    EXPECT_TRUE(System().GetAnimStream().empty());
    EXPECT_EQ(System().GetFloatsPerParticle(), 10);
    EXPECT_EQ(Eval("kept"), "nil");
    // The script's own global is gone, but the names that the system supplies are present again
    // after the reset.
    EXPECT_EQ(Eval("kBlendMode"), "blendmode");
}

// A new script's stream of the same length as the last one's is planned
// anew: the old plan's nodes are gone with the old stream.
TEST_F(TLuaParticleSystemTest, AStreamIsPlannedAgainAfterAResetOrANewStatement)
{
    ASSERT_TRUE(System().Load("SetNumParticles(2); pScale:Anim(2)"));
    System().CreateParticles(1);
    System().Update(10);
    EXPECT_EQ(System().GetCollection().GetLive().front()[4], 2);
    System().Reset();
    // The stream has the same length as before and differs only in its constant, so a plan
    // recognised by length alone would be taken for current.
    ASSERT_TRUE(System().Load("SetNumParticles(2); pScale:Anim(3)"));
    System().CreateParticles(1);
    System().Update(10);
    EXPECT_EQ(System().GetCollection().GetLive().front()[4], 3);
    Run("pScale:Anim(pScale + 1)");
    System().Update(10);
    // The new statement is appended, not substituted: each update first sets the scale to 3 and
    // then adds 1, which gives 4.
    EXPECT_EQ(System().GetCollection().GetLive().front()[4], 4);
}

TEST_F(TLuaParticleSystemTest, TheSharedGeneratorLivesWithTheSystems)
{
    // The test needs a start without systems, so it must not call the fixture's System(), which
    // would create one and keep the generator alive to the end.
    ASSERT_EQ(TLuaParticleSystem::GetSystemCount(), 0);
    {
        TLuaParticleSystem a;
        EXPECT_NE(gParticleRandom, nullptr);
        Run(a, "r = RandomRange(3, 3); f = RandomFloat()");
        EXPECT_EQ(Eval(a, "r"), "3");
        EXPECT_EQ(Eval(a, "f >= 0 and f <= 1"), "true");
    }
    EXPECT_EQ(gParticleRandom, nullptr);
}

TEST_F(TLuaParticleSystemTest, OneSharedScriptNumbersItsSystemsUpdateFunctions)
{
    // The setting has to be in place before the systems are built, as they take their script state
    // on construction.
    SetSetting("lpsonescript", "1");
    // Held by pointer so that the test can destroy them in an order of its choosing.
    auto a = std::make_unique<TLuaParticleSystem>();
    auto b = std::make_unique<TLuaParticleSystem>();
    auto c = std::make_unique<TLuaParticleSystem>();
    TScript* shared = TLuaParticleSystem::GetSharedScript();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(a->GetScript(), shared);
    EXPECT_EQ(c->GetScript(), shared);
    // Each script configures its own system, whichever was made last.
    ASSERT_TRUE(a->Load("SetNumParticles(1); function Update(s) CreateParticles(1); countA = GetParticleCount() end"));
    ASSERT_TRUE(b->Load("SetNumParticles(2); function Update(s) CreateParticles(2); countB = GetParticleCount() end"));
    ASSERT_TRUE(c->Load("SetNumParticles(3); function Update(s) Done() end"));
    EXPECT_EQ(a->GetId(), 0);
    EXPECT_EQ(c->GetId(), 2);
    // The scripts all define a plain Update. In the shared state each is kept under its system's
    // id, so a later load does not replace an earlier system's function.
    EXPECT_EQ(Eval(*a, "type(Update0) .. type(Update1) .. type(Update2)"), "functionfunctionfunction");
    a->Update(12);
    b->Update(12);
    c->Update(12);
    EXPECT_EQ(a->GetParticleCount(), 1);
    EXPECT_EQ(b->GetParticleCount(), 2);
    EXPECT_EQ(Eval(*a, "countA .. countB"), "12");
    EXPECT_TRUE(c->IsDone());
    EXPECT_FALSE(a->IsDone());
    b.reset();
    // Destroying a system removes its function from the shared state, while the state itself stays
    // for the others.
    EXPECT_EQ(Eval(*a, "type(Update1)"), "nil");
    a->Update(12);
    // System a is already at its capacity of 1, so its script still runs but adds no particle.
    EXPECT_EQ(Eval(*a, "countA"), "1");
    a.reset();
    // One remaining system, c, is enough to keep the shared state; it goes with the last.
    EXPECT_EQ(TLuaParticleSystem::GetSharedScript(), shared);
    c.reset();
    EXPECT_EQ(TLuaParticleSystem::GetSharedScript(), nullptr);
}

TEST_F(TLuaParticleSystemTest, ASystemLeavingTheSharedModeKeepsTheStateForTheOthers)
{
    SetSetting("lpsonescript", "1");
    TLuaParticleSystem a;
    TLuaParticleSystem b;
    SetSetting("lpsonescript", "0");
    // The mode is read again on Reset, so b takes a state of its own here, while a, which is not
    // reset, stays on the shared one.
    b.Reset();
    EXPECT_NE(b.GetScript(), a.GetScript());
    EXPECT_EQ(TLuaParticleSystem::GetSharedScript(), a.GetScript());
    ASSERT_TRUE(a.Load("SetNumParticles(2)"));
    a.CreateParticles(1);
    EXPECT_EQ(a.GetParticleCount(), 1);
}

}  // namespace

namespace {

// The same effect run a batch at a time and, with a statement that cannot
// be planned (a pick among values of unequal widths) added at its end, one
// particle at a time: records, removals and per-particle failures agree.
TEST_F(TLuaParticleSystemTest, BatchedAndSingleParticleRunsAgree)
{
    // Ids run from 0 to 149 and slots repeat 0 to 4, so the slot is the id modulo 5. Slots 0 and 4
    // fall outside the one-based indices 1 to 3 of the Vec3, which makes the 'vindex' statement
    // fail for those particles alone.
    const std::string effect = "pId = Allocate(1); pSlot = Allocate(1); SetNumParticles(150)\n"
                               "pId:Init(fOpenCycle(0, 150, 150)); pSlot:Init(fClosedCycle(0, 4, 5))\n"
                               "pPosition:Init(Vec2(pId, pId * 2)); pColor:Init(Color(1, 0.5, 0.25, 1))\n"
                               "pPosition:Anim(pPosition + Vec2(3, -1) * fTimeScale(1))\n"
                               "pScale:Anim(fFade(fAge() * pId, 1, 500, 3, 1000, 0.5))\n"
                               "pColor:Anim(fAlpha(pColor, CreateValue('vindex', {Vec3(0.1, 0.2, 0.3), pSlot})))\n"
                               "pUp:Anim(Vec2(0, -1) / (pSlot - 1))\n"
                               "Anim(CreateValue('assign', {7, pSlot * 3, 1}))\n"
                               "pFrame:Anim(fFade(pId, 0, 75, 1))\n"
                               "Anim(fExpire(fLess(140, pId + fAge() / 10)))\n";
    TLuaParticleSystem batched, single;
    ASSERT_TRUE(batched.Load(effect.c_str()));
    ASSERT_TRUE(single.Load((effect + "Anim(fPick(1, Vec2(1, 2)))").c_str()));
    for (TLuaParticleSystem* system : {&batched, &single}) {
        system->CreateParticles(150);
        system->Update(40);
        system->Update(40);
    }
    // Ids 137 to 149 expire, except those whose slot (0 or 4) failed an
    // earlier statement: 13 - 5.
    EXPECT_EQ(single.GetParticleCount(), 142);
    // This must stop the test on a mismatch, because the loop below advances through both lists in
    // step and would run past the end of a shorter one.
    ASSERT_EQ(batched.GetParticleCount(), single.GetParticleCount());
    // Bit for bit: a slot of 1 divides 0 by 0.
    auto bits = [](const float* record) {
        // Twelve floats are the renderer's ten plus pId and pSlot. Comparing them as floats would
        // fail on equal records, since a NaN does not equal itself.
        std::vector<uint32_t> out(12);
        std::memcpy(out.data(), record, 12 * sizeof(float));
        return out;
    };
    auto b = batched.GetCollection().GetLive().begin();
    for (const float* s : single.GetCollection().GetLive()) {
        // The lists are matched by position, so the order of the survivors has to agree too. A
        // failure prints float 10, the particle's id.
        ASSERT_EQ(bits(*b), bits(s)) << s[10];
        ++b;
    }
}

}  // namespace

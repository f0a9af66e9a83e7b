// Compiling script values into streams, and the particle script library,
// in a real particle system's script state.
#include "ParticleSystemFixture.h"

#include "core/particles/ParticleNodes.h"

namespace {

using ParticleCompileTest = ParticleSystemTest;

// Each value is pasted as script text into a CompileParam call. In the pending list "m4x1" is the
// member at float 4, one float wide, "c1,2" a constant of two floats and "FAdd/2" a node taking
// two arguments.
struct CompileCase {
    const char* value;
    const char* width;    // what CompileParam returns ("nil": nothing)
    const char* pending;  // the pending list afterwards
};

TEST_F(ParticleCompileTest, CompileParamTurnsValuesIntoPostfixEntries)
{
    // Constants fold where they can: Vec2(1, 2) is one entry, and Vec2(3, 4)[2] is just c4.
    // fGreater has no node of its own and becomes FLt with its operands swapped. A width of "0"
    // differs from "nil": for the unknown type the arguments are already pending when the type is
    // refused.
    const CompileCase cases[] = {
        {"5", "1", "c5"},
        {"{5}", "1", "c5"},
        {"{1, 2}", "2", "c1,2"},
        {"{1, 2, 3, 4}", "4", "c1,2,3,4"},
        {"{'1.5', 2}", "2", "c1.5,2"},
        {"{1, 2, 3, 4, 5}", "nil", ""},
        {"{}", "nil", ""},
        {"'text'", "0", ""},
        {"CreateValue('add', {pPosition, 1})", "2", "m0x2 c1 FAdd/2"},
        {"Vec2(pScale, 1)", "1", "m4x1 c1 FVec/2"},
        {"Vec2(1, 2)", "2", "c1,2"},
        {"-pScale", "1", "m4x1 FUnm/1"},
        {"fGreater(pScale, 2)", "1", "c2 m4x1 FLt/2"},
        {"fLess(2, pScale)", "1", "c2 m4x1 FLt/2"},
        {"pColor[4]", "1", "c5 c4 FIndex/2"},
        {"Vec2(3, 4)[2]", "1", "c4"},
        {"fRange(Vec2(1, 2), Vec2(3, 4))[2]", "1", "c1,2 c3,4 FRange/2 c2 FVIndex/2"},
        {"fFade(fAge(), 0, 1, 10, 1, 20)", "1", "FAge/0 c0 c1 c10 c1 c20 FFade/6"},
        {"CreateValue('nosuch', {1, pScale})", "0", "c1 m4x1"},
    };
    for (const CompileCase& c : cases) {
        Run("width = CompileParam(" + std::string(c.value) + ")");
        EXPECT_EQ(Eval("width"), c.width) << c.value;
        EXPECT_EQ(Describe(System().GetPending()), c.pending) << c.value;
        // Moves the pending entries into the init stream, so the next case starts from an empty
        // list.
        Run("AccumulateInitStream()");
    }
    EXPECT_TRUE(LogHas("Lua error: Type not found: nosuch")) << LogText();
}

TEST_F(ParticleCompileTest, AnAnimStatementCompilesIntoNineEntriesInOrder)
{
    // The velocity lies at float 10, behind the ten floats of a fresh record. The sum is compiled
    // first; then c0 c2 name the target, first float 0 and width 2, for FAssign.
    Run("RequireVelocity(); pPosition:Anim(pPosition + pVelocity * fTimeScale(1))");
    EXPECT_EQ(Describe(System().GetAnimStream()), "m0x2 m10x2 c1 FTimeScale/1 FMul/2 FAdd/2 c0 c2 FAssign/3");
    EXPECT_TRUE(System().GetPending().empty());
    EXPECT_TRUE(System().GetInitStream().empty());
    // An empty pending list adds nothing.
    Run("AccumulateAnimStream()");
    EXPECT_EQ(System().GetAnimStream().size(), 9u);
    Run("pScale:Init(2)");
    EXPECT_EQ(Describe(System().GetInitStream()), "c2 c4 c1 FAssign/3");
    Run("Init(CreateValue('assign', {1, 5, 1})); Anim(fDebug(pScale))");
    // Four entries from the scale and four from the explicit assign: c1 c5 c1 FAssign/3.
    EXPECT_EQ(System().GetInitStream().size(), 8u);
    std::string anim = Describe(System().GetAnimStream());
    EXPECT_EQ(anim.substr(anim.size() - 13), "m4x1 FDebug/1");
}

TEST_F(ParticleCompileTest, LongArgumentListsKeepTheirWidthsInThePool)
{
    Run("width = CompileParam(fFade(1, Vec2(0, 0), 1, Vec2(1, 1)))");
    EXPECT_EQ(Eval("width"), "2");
    // A reference into the pending list, good only until the list changes, so nothing is compiled
    // before the checks below.
    const TParticleStreamEntry& fade = System().GetPending().back();
    // The widths alternate between 1 for the scalars and 2 for the vectors. The result takes the
    // width of the faded values, not of the leading time.
    ASSERT_EQ(fade.mArgCount, 4);
    EXPECT_EQ(std::vector<uint8_t>(fade.ArgWidths(), fade.ArgWidths() + 4), (std::vector<uint8_t>{1, 2, 1, 2}));
}

TEST_F(ParticleCompileTest, GeneratedFunctionsPackTheirArguments)
{
    Run("v = fRange(0, 10)");
    EXPECT_EQ(Eval("v.cmd"), "fRange");
    EXPECT_EQ(Eval("v.params[1] .. ',' .. v.params[2] .. ',' .. v.params.n"), "0,10,2");
    EXPECT_EQ(Eval("getmetatable(v) == ValueMT"), "true");
    EXPECT_EQ(Eval("GetParticleMemberParts(pColor)"), "5");
    EXPECT_EQ(Eval("getmetatable(pColor) == ParticleMemberMT"), "true");
}

TEST_F(ParticleCompileTest, TheLibraryDefinesItsConstantsAndHelpers)
{
    EXPECT_EQ(Eval("kBlendMode"), "blendmode");
    // Joined as text, the five constants show their values 0 to 4 in one comparison.
    EXPECT_EQ(Eval("kBlendNormal .. kBlendOpaque .. kBlendAdditiveAlpha .. kBlendSubtractive .. kBlendMultiplicative"),
              "01234");
    // Both helpers hand back their first argument, 3 + 4 = 7.
    EXPECT_EQ(Eval("GUI_Slider(3, 0, 10) + GUI_Select(4, 'a')"), "7");
    Run("r, g, b, a = GUI_ColorPick(0.1, 0.2, 0.3, 0.4)");
    EXPECT_EQ(Eval("a"), "0.4");
    // A comparison of mixed operands is a script error.
    EXPECT_EQ(Eval("pScale < 1").substr(0, 6), "error:");
}

TEST_F(ParticleCompileTest, AGeneratorHandsOutWholeParticlesAndKeepsTheRest)
{
    // 10 per second over 250 ms is 2.5 particles a call. The half left over is carried: 2, then 3,
    // then 2, then 3.
    Run("local gen = NewParticleGenerator(); out = ''\n"
        "for i = 1, 4 do out = out .. gen(10, 250) end");
    EXPECT_EQ(Eval("out"), "2323");
    EXPECT_EQ(Eval("type(ParticlesPerSecond)"), "function");
}

TEST_F(ParticleCompileTest, ATimeoutTurnsTrueOnceItsTimeIsOver)
{
    // The answers fit the time passed before each call: 0, 0.4 and 0.8 are below 1, 1.2 and 1.6
    // are past it. The third call therefore still says false.
    Run("local t = NewTimeout(1); out = ''\n"
        "for i = 1, 5 do out = out .. tostring(t(0.4)) .. ' ' end");
    EXPECT_EQ(Eval("out"), "false false false true true ");
}

TEST_F(ParticleCompileTest, VelocityIsAllocatedOnceAndGravityAnimatesIt)
{
    EXPECT_EQ(System().GetFloatsPerParticle(), 10);
    // A second request must not widen the record again: 10 + 2 = 12 floats, and gravity later uses
    // the same two.
    Run("RequireVelocity(); RequireVelocity()");
    EXPECT_EQ(System().GetFloatsPerParticle(), 12);
    Run("SetUpGravity(50)");
    EXPECT_EQ(System().GetFloatsPerParticle(), 12);
    EXPECT_EQ(Describe(System().GetAnimStream()), "m10x2 c0,50 FTimeScale/1 FAdd/2 c10 c2 FAssign/3");
}

TEST_F(ParticleCompileTest, SpawnCreatesParticlesAndCallsCreate)
{
    Run("SetNumParticles(5); created = 0; function Create() created = created + 1 end; Spawn(3)");
    // Create runs once for the whole Spawn, not once for each of the three particles.
    EXPECT_EQ(Eval("created"), "1");
    EXPECT_EQ(System().GetParticleCount(), 3);
    EXPECT_EQ(Eval("GetParticleCount()"), "3");
}

}  // namespace

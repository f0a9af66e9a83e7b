// The nodes of the particle-function language, each evaluated over
// arguments pushed on a real evaluation stack and a ten-float particle
// record: what they push, when they fail, and that no read or write leaves
// the stack or the record.
#include "core/particles/ParticleNodes.h"

#include "FileLayerFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using Floats = std::vector<float>;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Holds one stack, one context and one record for a whole test, so what a node writes to the
// record or the context is still there for the next evaluation. Only the stack and the frame start
// fresh.
class ParticleNodesTest : public FileLayerTest {
protected:
    ParticleNodesTest()
    {
        // Each float holds 100 plus its own position, so a value read back tells where it came
        // from: 109 is float 9.
        for (int i = 0; i < 10; ++i)
            record[i] = float(100 + i);
        // The records are 10 floats wide; one more float lies beyond, as the
        // next record would.
        record[10] = -1;
        context.mParticle = record;
        context.mRecordFloats = 10;
        // Half a second: time scaling halves its argument, (2, 4) to (1, 2), and the age node
        // pushes 500.
        context.mElapsedMs = 500;
    }

    // Pushes the arguments, evaluates the node over them; the pushed value,
    // an empty one when the node pushed nothing, or none when it failed.
    std::optional<Floats> Eval(TParticleFunction& node, const std::vector<Floats>& args)
    {
        stack.Clear(true);
        frame = TParticleEvalFrame{};
        frame.mStack = &stack;
        for (const Floats& arg : args) {
            // No arguments are taken before a push, so the values pile up in the order given.
            frame.SetArgs(0);
            EXPECT_TRUE(frame.Push(arg.data(), uint8_t(arg.size())));
        }
        // Takes all the pushed entries as the node's arguments, which puts the base on the first
        // of them. With two arguments on a fresh stack that is entry 0.
        EXPECT_TRUE(frame.SetArgs(uint8_t(args.size())));
        uint8_t base = frame.mBase;
        if (!node.Evaluate(context, frame))
            return std::nullopt;
        // A push moves the base past the new entry, so a base that has not moved means the node
        // succeeded without a result.
        if (frame.mBase == base)
            return Floats{};
        // The result replaces the arguments: it sits in the entry where the first one was, with
        // nothing live above it.
        EXPECT_EQ(frame.mTop, base + 1);
        return Floats(stack.Values(base), stack.Values(base) + stack.Width(base));
    }

    float record[11] = {};
    TParticleStack stack;
    TParticleContext context;
    TParticleEvalFrame frame;
};

struct NodeCase {
    const char* what;
    // A factory and not a node, since some nodes keep state between evaluations and each case
    // needs a new one.
    std::function<TParticleFunction*()> make;
    std::vector<Floats> args;
    std::optional<Floats> expected;  // none: the node fails
};

// Fade takes a time, then values with durations between them. At 1.5 over 0, 1, 10, 1, 20 the
// first second is used up and half of the next remains to count: 10 + 0.5 x (20 - 10) = 15. Vector
// and member indices count from 1, so index 2 of the member at 8 is float 8 + 2 - 1 = 9, holding
// 109. The member number 264 wraps to 264 - 256 = 8.
TEST_F(ParticleNodesTest, EachNodeComputesOrFailsOnItsArguments)
{
    const std::vector<NodeCase> cases = {
        {"add of two 2-vectors", FAdd::Create, {{1, 2}, {10, 20}}, Floats{11, 22}},
        {"add of a narrower second argument", FAdd::Create, {{1, 2}, {5}}, std::nullopt},
        {"add of three arguments", FAdd::Create, {{1}, {2}, {3}}, std::nullopt},
        {"sub", FSub::Create, {{5, 5}, {1, 2}}, Floats{4, 3}},
        {"sub of a narrower second argument", FSub::Create, {{5, 5, 5}, {1, 2}}, std::nullopt},
        {"mul by a scalar", FMul::Create, {{1, 2}, {3}}, Floats{3, 6}},
        {"mul by a 2-vector", FMul::Create, {{1, 2}, {3, 3}}, std::nullopt},
        {"div by a scalar", FDiv::Create, {{2, 4}, {2}}, Floats{1, 2}},
        {"unm", FUnm::Create, {{1, -2}}, Floats{-1, 2}},
        {"vec of three scalars", FVec::Create, {{1}, {2}, {3}}, Floats{1, 2, 3}},
        {"vec of a vector and a scalar takes two floats", FVec::Create, {{1, 2}, {3}}, Floats{1, 2}},
        {"lt 2 3", FLt::Create, {{2}, {3}}, Floats{1}},
        {"lt 3 3", FLt::Create, {{3}, {3}}, Floats{0}},
        {"le 3 3", FLe::Create, {{3}, {3}}, Floats{1}},
        {"lt of NaN", FLt::Create, {{kNaN}, {3}}, Floats{0}},
        {"le of a vector", FLe::Create, {{1, 2}, {3}}, std::nullopt},
        {"distance", FDistance::Create, {{0, 0}, {3, 4}}, Floats{5}},
        {"distance to a narrower point", FDistance::Create, {{0, 0, 0}, {3, 4}}, std::nullopt},
        {"time scale by 500 ms", FTimeScale::Create, {{2, 4}}, Floats{1, 2}},
        {"age", FAge::Create, {}, Floats{500}},
        {"fade at 1.5", FFade::Create, {{1.5f}, {0}, {1}, {10}, {1}, {20}}, Floats{15}},
        {"fade at 5 holds the last value", FFade::Create, {{5}, {0}, {1}, {10}, {1}, {20}}, Floats{20}},
        {"fade at -3 starts at 0", FFade::Create, {{-3}, {0}, {1}, {10}, {1}, {20}}, Floats{0}},
        {"fade at the first duration is the first key", FFade::Create, {{1}, {0}, {1}, {10}, {1}, {20}}, Floats{10}},
        {"fade of colours", FFade::Create, {{0.5f}, {1, 1, 1, 1}, {1}, {0, 0, 0, 0}}, Floats{0.5f, 0.5f, 0.5f, 0.5f}},
        {"fade of one value is that value", FFade::Create, {{3}, {7, 8}}, Floats{7, 8}},
        {"fade without a value", FFade::Create, {{3}}, std::nullopt},
        {"fade with a duration no value follows", FFade::Create, {{3}, {0}, {1}}, std::nullopt},
        {"fade to a narrower value", FFade::Create, {{0.5f}, {1, 1}, {1}, {0}}, std::nullopt},
        {"alpha", FAlpha::Create, {{1, 0.5f, 0.25f, 1}, {0.3f}}, Floats{1, 0.5f, 0.25f, 0.3f}},
        {"alpha of a 2-vector", FAlpha::Create, {{1, 1}, {0.3f}}, std::nullopt},
        {"alpha without the alpha", FAlpha::Create, {{1, 1, 1, 1}}, std::nullopt},
        {"rotation by 0", F2dRotation::Create, {{0}}, Floats{1, 0}},
        {"radius of a vector", F2dRadius::Create, {{1, 2}}, std::nullopt},
        {"vindex 3 of (7, 8, 9)", FVIndex::Create, {{7, 8, 9}, {3}}, Floats{9}},
        {"vindex 4 of (7, 8, 9)", FVIndex::Create, {{7, 8, 9}, {4}}, std::nullopt},
        {"vindex 0 of (7, 8, 9)", FVIndex::Create, {{7, 8, 9}, {0}}, std::nullopt},
        {"vindex NaN of (7, 8, 9)", FVIndex::Create, {{7, 8, 9}, {kNaN}}, std::nullopt},
        {"expire 0", FExpire::Create, {{0}}, Floats{0}},
        {"expire of a vector", FExpire::Create, {{1, 1}}, std::nullopt},
        {"pick without arguments", FPick::Create, {}, std::nullopt},
        {"pick of one", FPick::Create, {{4, 5}}, Floats{4, 5}},
        {"range of unequal widths", FRange::Create, {{0}, {1, 1}}, std::nullopt},
        {"range of equal ends", FRange::Create, {{2, 3}, {2, 3}}, Floats{2, 3}},
        {"index 2 of the member at 8", FIndex::Create, {{8}, {2}}, Floats{109}},
        {"index of a huge member number wraps in a byte", FIndex::Create, {{264}, {1}}, Floats{108}},
    };
    for (const NodeCase& c : cases) {
        // Create returns a bare pointer that the caller owns; the unique_ptr frees it at the end
        // of the case.
        std::unique_ptr<TParticleFunction> node(c.make());
        std::optional<Floats> got = Eval(*node, c.args);
        // Stops here on a mismatch, so below this line a value in one means a value in the other
        // and both can be read.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (got)
            EXPECT_EQ(*got, *c.expected) << c.what;
    }
}

TEST_F(ParticleNodesTest, CompileTimeWidthsFollowTheArguments)
{
    // The widths of two arguments, the first of 2 floats and the second of 1. Add follows the
    // first; fade follows the second, because its first argument is the time; alpha gives 4
    // whatever it gets.
    const uint8_t two[] = {2, 1};
    EXPECT_EQ(FAdd().GetResultWidth(2, two), 2);
    EXPECT_EQ(FVec().GetResultWidth(2, two), 1);
    EXPECT_EQ(FFade().GetResultWidth(2, two), 1);
    EXPECT_EQ(FAlpha().GetResultWidth(2, two), 4);
    // With no arguments there is no width list either, so a node must not read the null pointer.
    EXPECT_EQ(FAssign().GetResultWidth(0, nullptr), 0);
    EXPECT_EQ(FUnm().GetResultWidth(0, nullptr), 0);
    // Nodes without arguments know their width themselves: the member's 4 floats, the 3 of a
    // TVec3.
    EXPECT_EQ(FGetParticleParam({3, 4}).GetResultWidth(0, nullptr), 4);
    EXPECT_EQ(FPush<TVec3>(TVec3(1, 2, 3)).GetResultWidth(0, nullptr), 3);
}

TEST_F(ParticleNodesTest, ClassNamesAndKindsAnswerToTheirFactories)
{
    FAdd add;
    FGetParticleParam member({0, 2});
    FPush<float> constant(1);
    EXPECT_STREQ(add.GetClassName(), "FAdd");
    EXPECT_STREQ(FLe().GetClassName(), "FLe");
    // Member and constant nodes have no class name of their own and answer with that of their
    // base.
    EXPECT_STREQ(member.GetClassName(), "TParticleFunction");
    EXPECT_STREQ(constant.GetClassName(), "TParticleFunction");
    EXPECT_TRUE(add.IsKindOf(FAdd::ClassId()));
    EXPECT_TRUE(add.IsKindOf(TParticleFunction::ClassId()));
    EXPECT_FALSE(add.IsKindOf(FSub::ClassId()));
    EXPECT_TRUE(member.IsKindOf(TParticleFunction::ClassId()));
    // The base class cannot be made by name: it has no factory.
    EXPECT_EQ(TParticleFunction::ClassFactory(), nullptr);
}

TEST_F(ParticleNodesTest, ExpireEndsTheParticlesLife)
{
    FExpire expire;
    // Set by hand, because the node only ever clears it in these checks: 0 leaves it true, and the
    // 0.5 further down ends the life.
    context.mAlive = true;
    EXPECT_EQ(Eval(expire, {{0}}), Floats{0});
    EXPECT_TRUE(context.mAlive);
    // Anything but 0 counts, and 0.5 is not truncated to 0 first. What is pushed is the plain
    // answer 1, not the argument.
    EXPECT_EQ(Eval(expire, {{0.5f}}), Floats{1});
    EXPECT_FALSE(context.mAlive);
}

TEST_F(ParticleNodesTest, CyclesStepThroughTheirPositionsAcrossEvaluations)
{
    // The position is kept in the node, so the same object is evaluated each time. Four open
    // positions are 10 / 4 = 2.5 apart and stop short of 10, because the fifth evaluation is back
    // at the start.
    FOpenCycle open;
    Floats got;
    for (int i = 0; i < 5; ++i)
        got.push_back(Eval(open, {{0}, {10}, {4}}).value_or(Floats{-1})[0]);
    EXPECT_EQ(got, (Floats{0, 2.5f, 5, 7.5f, 0}));
    // A closed cycle includes both ends, so three positions are 10 / (3 - 1) = 5 apart.
    FClosedCycle closed;
    got.clear();
    for (int i = 0; i < 4; ++i)
        got.push_back(Eval(closed, {{0}, {10}, {3}}).value_or(Floats{-1})[0]);
    EXPECT_EQ(got, (Floats{0, 5, 10, 0}));
    // Fewer than two positions have no step between the ends.
    for (float n : {1.0f, 0.0f, -2.0f, kNaN})
        EXPECT_FALSE(Eval(closed, {{0}, {10}, {n}})) << n;
    // The two ends must be equally wide; here they have 2 floats and 1.
    EXPECT_FALSE(Eval(open, {{0, 1}, {10}, {4}}));
}

TEST_F(ParticleNodesTest, RangeAndRadiusDrawWithinTheirBounds)
{
    FRange range;
    F2dRadius radius;
    // The draws are random, so they are repeated and checked against bounds instead of exact
    // values. Each component of a range has its own pair: -1 to 1 and 10 to 20.
    for (int i = 0; i < 50; ++i) {
        Floats r = Eval(range, {{-1, 10}, {1, 20}}).value();
        EXPECT_GE(r[0], -1);
        EXPECT_LE(r[0], 1);
        EXPECT_GE(r[1], 10);
        EXPECT_LE(r[1], 20);
        Floats d = Eval(radius, {{2}}).value();
        // The point lies on the circle of the given radius, not somewhere inside it.
        EXPECT_NEAR(std::hypot(d[0], d[1]), 2.0, 1e-5);
        Floats c = Eval(radius, {{2}, {100, 50}}).value();
        // A wider tolerance than without a centre: floats near 100 are spaced more coarsely than
        // floats near 2, and subtracting the centre brings that rounding out.
        EXPECT_NEAR(std::hypot(c[0] - 100, c[1] - 50), 2.0, 1e-4);
    }
}

// Reading and writing the record: the member at float 8 of a ten-float
// record holds two floats; nothing may reach the float beyond.
TEST_F(ParticleNodesTest, RecordAccessStaysInsideTheRecord)
{
    EXPECT_EQ(Eval(*std::make_unique<FGetParticleParam>(TParticleMember{8, 2}), {}), (Floats{108, 109}));
    // Two floats from 9 would reach float 10, which belongs to the next record. The member after
    // it is refused for its start alone, although it is 0 floats wide.
    EXPECT_FALSE(Eval(*std::make_unique<FGetParticleParam>(TParticleMember{9, 2}), {}));
    EXPECT_FALSE(Eval(*std::make_unique<FGetParticleParam>(TParticleMember{10, 0}), {}));

    // Takes the value, the first float to write and the width. It pushes nothing, so success shows
    // as an empty result and failure as none.
    FAssign assign;
    EXPECT_EQ(Eval(assign, {{5, 6}, {8}, {2}}), Floats{});
    EXPECT_EQ(record[8], 5);
    EXPECT_EQ(record[9], 6);
    // The value is as wide as the member at most: (1, 2, 3) into two floats.
    EXPECT_EQ(Eval(assign, {{1, 2, 3}, {0}, {2}}), Floats{});
    EXPECT_EQ(record[1], 2);
    EXPECT_EQ(record[2], 102);
    // Copies the float beyond the record as well, so a refused write that still changed something
    // would be seen there too.
    Floats before(record, record + 11);
    for (const std::vector<Floats>& outside :
         std::vector<std::vector<Floats>>{{{7, 7}, {9}, {2}}, {{7}, {-1}, {1}}, {{7}, {1e30f}, {1}}})
        EXPECT_FALSE(Eval(assign, outside)) << outside[1][0];
    EXPECT_EQ(Floats(record, record + 11), before);
    // NaN truncates to 0: the first float.
    EXPECT_EQ(Eval(assign, {{7}, {kNaN}, {1}}), Floats{});
    EXPECT_EQ(record[0], 7);
    EXPECT_EQ(record[10], -1);

    // Takes the member's first float, an index from 1 and the value, and pushes the value back.
    // (2, 1, 7) writes float 2 + 1 - 1 = 2.
    FNewIndex newIndex;
    EXPECT_EQ(Eval(newIndex, {{2}, {1}, {7}}), Floats{7});
    EXPECT_EQ(record[2], 7);
    // 8 + 3 - 1 = 10 is one past the record; in the last of the three calls 0 + 0 - 1 is one
    // before it.
    EXPECT_FALSE(Eval(newIndex, {{8}, {3}, {7}}));
    EXPECT_FALSE(Eval(newIndex, {{-1}, {1}, {7}}));
    EXPECT_FALSE(Eval(newIndex, {{0}, {0}, {7}}));
    EXPECT_EQ(record[10], -1);
}

TEST_F(ParticleNodesTest, IndexOutsideTheRecordIsReportedAndFails)
{
    FIndex index;
    // The index is held against the whole record, not the member's width: 8 + 3 - 1 = 10 is the
    // first float outside.
    EXPECT_FALSE(Eval(index, {{8}, {3}}));
    EXPECT_TRUE(LogHas("Out of range parameter index [3]")) << LogText();
    EXPECT_TRUE(LogHas("ParticleMemberNodes.cpp(")) << LogText();
    // k = 0 reads the float before the member's first: inside the record
    // for the member at 8, outside it for the member at 0.
    EXPECT_EQ(Eval(index, {{8}, {0}}), Floats{107});
    EXPECT_FALSE(Eval(index, {{0}, {0}}));
    // The number in brackets is the index asked for, so this line cannot be mistaken for the
    // earlier one with [3].
    EXPECT_TRUE(LogHas("Out of range parameter index [0]"));
    // Without a system there is no external list to index.
    EXPECT_FALSE(Eval(index, {{-1}, {1}}));
}

TEST_F(ParticleNodesTest, DebugWritesEveryArgument)
{
    FDebug debug;
    // Any mix of widths is accepted: one pair of brackets for each argument, six decimals for each
    // float, and no result.
    EXPECT_EQ(Eval(debug, {{1}, {2, 3}}), Floats{});
    EXPECT_TRUE(LogHas("Particle Values: (1.000000) (2.000000,3.000000) ")) << LogText();
}

TEST_F(ParticleNodesTest, TheStackRefusesEntriesAndFloatsBeyondItsRoom)
{
    stack.Clear(true);
    frame = TParticleEvalFrame{};
    frame.mStack = &stack;
    const float four[4] = {1, 2, 3, 4};
    for (int i = 0; i < TParticleStack::kMaxEntries; ++i)
        ASSERT_TRUE(frame.Push(four, 1)) << i;
    // The entry limit is also the largest value that fits the one-byte base and top; one more
    // would wrap to 0. The refused push leaves the count as it was.
    EXPECT_EQ(frame.mTop, 255);
    EXPECT_FALSE(frame.Push(four, 1));
    EXPECT_EQ(stack.Count(), 255u);

    stack.Clear(true);
    // Clearing the stack does not touch the frame, so its two positions have to go back to 0 as
    // well.
    frame.mBase = frame.mTop = 0;
    // Four floats an entry use up the room for floats. After that even an entry of no width is
    // refused.
    for (int i = 0; i < TParticleStack::kMaxFloats / 4; ++i)
        ASSERT_TRUE(frame.Push(four, 4)) << i;
    EXPECT_FALSE(frame.Push(four, 1));
    EXPECT_FALSE(frame.Push(four, 0));
    // An entry's arguments cannot be taken when fewer are live.
    frame.mBase = frame.mTop = 2;
    // Three arguments below a top of 2 would start at -1. The refusal leaves the base where it
    // was.
    EXPECT_FALSE(frame.SetArgs(3));
    EXPECT_EQ(frame.mBase, 2);
}

// A stream of constants and operators: postfix order, and a node that finds
// too few entries ends the run without touching anything.
TEST_F(ParticleNodesTest, StreamsRunInPostfixOrderAndStopAtAFailingNode)
{
    auto constant = [](float value) {
        TParticleStreamEntry entry;
        entry.mNode = std::make_shared<FPush<float>>(value);
        return entry;
    };
    // The node comes from its factory and then belongs to the entry, whose argument count says how
    // many live values it takes.
    auto op = [](TParticleFactory factory, uint8_t args) {
        TParticleStreamEntry entry;
        entry.mNode.reset(factory());
        entry.mArgCount = args;
        return entry;
    };
    // record[3] = (2 + 3) * 4
    TParticleStream stream = {constant(2), constant(3), op(FAdd::Create, 2), constant(4), op(FMul::Create, 2),
                              constant(3), constant(1), op(FAssign::Create, 3)};
    stack.Clear(true);
    frame = TParticleEvalFrame{};
    frame.mStack = &stack;
    RunParticleStream(stream, context, frame);
    EXPECT_EQ(record[3], 20);
    EXPECT_EQ(frame.mTop, 0);

    // The addition wants two values and finds only the 9. The run ends there, so the assignment to
    // float 4 further on is not reached and 104 stays.
    TParticleStream broken = {constant(9), op(FAdd::Create, 2), constant(4), constant(1), op(FAssign::Create, 3)};
    frame.mBase = frame.mTop = 0;
    RunParticleStream(broken, context, frame);
    EXPECT_EQ(record[4], 104);
}

TEST_F(ParticleNodesTest, NumbersTruncateWithoutUndefinedConversions)
{
    // Casting a float that does not fit to an integer is undefined in C++, so such values go to
    // the nearest limit and NaN to 0. The member checks rely on it: 1e30 becomes a large position
    // that is refused, and NaN the first float.
    EXPECT_EQ(ParticleTrunc(2.9f), 2);
    EXPECT_EQ(ParticleTrunc(-2.9f), -2);
    EXPECT_EQ(ParticleTrunc(kNaN), 0);
    EXPECT_EQ(ParticleTrunc(1e30f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ParticleTrunc(-1e30f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ParticleTrunc(std::numeric_limits<float>::infinity()), std::numeric_limits<int32_t>::max());
}

}  // namespace

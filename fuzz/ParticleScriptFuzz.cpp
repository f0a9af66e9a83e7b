// Arbitrary bytes as a particle script: the bytes pick members (the
// renderer's, the script's own, one allocated after the buffer, native
// values of honest and dishonest widths), numbers (NaN and huge ones
// among them) and commands with any number of arguments, nested into
// Init and Anim statements. The script is compiled, particles are made and
// updated a batch at a time and one at a time and their quads written,
// twice with a reset between: nothing may reach outside the records, the
// stack or the buffers.
#include "core/particles/T2dParticleRenderer.h"
#include "core/particles/TLuaParticleSystem.h"
#include "core/particles/TParticleCollection.h"

#include <cstdint>
#include <string>

namespace {

// A native value that pushes more floats than its width says.
class FWideLiar : public TParticleFunction {
public:
    uint8_t GetResultWidth(uint8_t, const uint8_t*) const override { return 2; }
    bool Evaluate(TParticleContext&, TParticleEvalFrame& frame) override { return frame.Push(mValues, 6); }
    float mValues[6] = {1, 2, 3, 4, 5, 6};
};

class FEmitter : public TParticleFunction {
public:
    uint8_t GetResultWidth(uint8_t, const uint8_t*) const override { return 2; }
    bool Evaluate(TParticleContext&, TParticleEvalFrame& frame) override { return frame.Push(mPlace, 2); }
    float mPlace[2] = {10, 20};
};

const char* const kMembers[] = {"pPosition", "pUp", "pScale", "pColor", "pFrame", "pA", "pB", "pLate",
                                "vEmitter", "vLiar"};
const char* const kCommands[] = {"assign", "lt", "le", "add", "unm", "mul", "div", "sub", "index", "vindex",
                                 "newindex", "fTimeScale", "fAge", "fPick", "fFade", "fOpenCycle",
                                 "fClosedCycle", "fAlpha", "fDistance", "f2dRadius", "f2dRotation", "fVec",
                                 "fRange", "fExpire", "fLess", "fLessEqual", "nosuch"};
const char* const kNumbers[] = {"0", "1", "2", "3", "-1", "0.5", "9", "10", "255", "1e30", "-1e30", "(0/0)"};

template <class T, size_t N>
constexpr size_t Count(T (&)[N])
{
    return N;
}

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    uint8_t Next() { return mPos < mSize ? mData[mPos++] : 0; }
    bool More() const { return mPos < mSize; }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
};

std::string Expression(Reader& in, int depth)
{
    uint8_t pick = in.Next();
    if (depth > 4 || pick % 4 == 0)
        return kNumbers[in.Next() % Count(kNumbers)];
    if (pick % 4 == 1)
        return kMembers[in.Next() % Count(kMembers)];
    if (pick % 4 == 2) {
        std::string vector = "{";
        for (int i = 0, n = in.Next() % 6; i < n; ++i)
            vector += (i ? ", " : "") + Expression(in, depth + 1);
        return vector + "}";
    }
    std::string call = std::string("CreateValue('") + kCommands[in.Next() % Count(kCommands)] + "', {";
    for (int i = 0, n = in.Next() % 8; i < n; ++i)
        call += (i ? ", " : "") + Expression(in, depth + 1);
    return call + "})";
}

std::string Script(Reader& in)
{
    std::string script = "pA = Allocate(" + std::to_string(in.Next() % 6) + ")\n" + "pB = Allocate(" +
                         std::to_string(in.Next()) + ")\n" + "SetNumParticles(" + std::to_string(in.Next() % 80) +
                         ")\npLate = Allocate(3)\n";
    for (int statements = 0; statements < 12 && in.More(); ++statements) {
        uint8_t kind = in.Next();
        std::string target = kMembers[in.Next() % Count(kMembers)];
        std::string value = Expression(in, 0);
        if (kind % 3 == 0)
            script += target + ":Init(" + value + ")\n";
        else if (kind % 3 == 1)
            script += target + ":Anim(" + value + ")\n";
        else
            script += "Anim(" + value + ")\n";
    }
    return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    std::string script = Script(in);
    FEmitter emitter;
    FWideLiar liar;
    TLuaParticleSystem system;
    system.RegisterValue("vEmitter", &emitter);
    system.RegisterValue("vLiar", &liar);
    system.Load(script.c_str());
    auto* renderer = static_cast<T2dParticleRenderer*>(system.GetRenderer());
    // Batches of one and of many: the plan and the one-at-a-time runner;
    // then the same script again after a reset.
    for (int round = 0; round < 2; ++round) {
        for (float count : {1.0f, 70.0f}) {
            system.CreateParticles(count);
            system.Update(16);
            const TParticleCollection& particles = system.GetCollection();
            renderer->BuildVertices(TVec3(100, 100, 0.5f), 0.5f, particles.GetLive(), particles.GetCapacity());
        }
        system.Reset();
        system.RegisterValue("vEmitter", &emitter);
        system.RegisterValue("vLiar", &liar);
        system.Load(script.c_str());
    }
    return 0;
}

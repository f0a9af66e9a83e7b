// Describing compiled streams for the particle tests.
#include "ParticleSystemFixture.h"

#include "core/particles/ParticleNodes.h"

#include <fstream>
#include <sstream>

namespace {

// Reports a node that pushes a T and returns false with nothing written otherwise, so Describe can
// try one width after another on the same stream.
template <class T>
bool DescribeConstant(const TParticleFunction& node, std::ostringstream& out)
{
    auto* constant = dynamic_cast<const FPush<T>*>(&node);
    if (!constant)
        return false;
    // The value is read as kWidth consecutive floats, so T must hold nothing before or between
    // them. A TVec2 of (1, 0.5) comes out as "c1,0.5".
    const float* values = reinterpret_cast<const float*>(&constant->mValue);
    out << "c";
    for (int i = 0; i < FPush<T>::kWidth; ++i)
        out << (i ? "," : "") << values[i];
    return true;
}

}  // namespace

std::string ParticleSystemTest::ReadFile(const std::string& path)
{
    // Binary mode keeps line ends as they are. A path that cannot be opened yields an empty
    // string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ParticleSystemTest::Describe(const TParticleStream& stream)
{
    std::ostringstream out;
    for (const TParticleStreamEntry& entry : stream) {
        if (out.tellp() > 0)
            out << " ";
        const TParticleFunction& node = *entry.mNode;
        if (auto* member = dynamic_cast<const FGetParticleParam*>(&node)) {
            out << "m" << member->mMember.mFirst << "x" << member->mMember.mCount;
            continue;
        }
        if (DescribeConstant<float>(node, out) || DescribeConstant<TVec2>(node, out) ||
            DescribeConstant<TVec3>(node, out) || DescribeConstant<TVec4>(node, out))
            continue;
        // The cast makes the count print as digits even if its type is a character-sized integer.
        out << node.GetClassName() << "/" << int(entry.mArgCount);
    }
    return out.str();
}

// Vertex sets and quad filling.
#include "platform/renderer/TVertex.h"

#include <cmath>
#include <cstring>

TVertexSet::TVertexSet(TVertex* vertices, int count) : mRecord(new Record{kKind2d, vertices, count})
{
}

TVertexSet::~TVertexSet()
{
    delete mRecord;
}

// The caller owns the returned set and must delete it.
TVertexSet* TVertexSet::MakeKind3(TVertex* vertices, int count)
{
    auto* set = new TVertexSet(vertices, count);
    set->SetKind(kKindScreen);
    return set;
}

namespace {

// The low 8 bits of channel x 255 truncated toward zero: a channel above 1.0
// wraps rather than saturating. Values beyond the integer range give 0.
uint32_t WrappedChannel(float channel)
{
    // 1.5 scales to 382, which is 0x17E, and leaves 0x7E (126); -1.0 scales to -255 and leaves 1.
    float scaled = std::trunc(channel * 255.0f);
    // Written as a negated comparison so that NaN also gives 0: converting it, or a value outside
    // the int32_t range, would be undefined.
    if (!(std::fabs(scaled) < 2147483648.0f))
        return 0;
    return uint32_t(int32_t(scaled)) & 0xFFu;
}

uint32_t AlphaByte(float alpha)
{
    float scaled = std::trunc(alpha * 255.0f);
    // Alpha saturates where colours wrap: 0.5 gives 127, 2.0 gives 255, and negative values and
    // NaN give 0.
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255u : uint32_t(scaled);
}

}  // namespace

void FillQuadVertices(const TVec2& offset, TVertex out[4], TVec2 corners[4], const TVec2 uv[2], const TMat3& matrix,
                      float alpha, const TColor& colour)
{
    std::memset(static_cast<void*>(out), 0, sizeof(TVertex) * 4);
    uint32_t diffuse = AlphaByte(alpha) << 24 | WrappedChannel(colour.r) << 16 | WrappedChannel(colour.g) << 8 |
                       WrappedChannel(colour.b);
    const float us[4] = {uv[0].x, uv[1].x, uv[1].x, uv[0].x};
    const float vs[4] = {uv[0].y, uv[0].y, uv[1].y, uv[1].y};
    for (int i = 0; i < 4; ++i) {
        // The transformed corner goes back to the caller without the offset, which is added only
        // to the vertex below.
        corners[i] = corners[i] * matrix;
        out[i].diffuse = diffuse;
        out[i].specular = 0xFF000000u;
        out[i].x = corners[i].x + offset.x;
        out[i].y = corners[i].y + offset.y;
        out[i].z = 0.1f;
        out[i].rhw = 0.5f;
        out[i].u = us[i];
        out[i].v = vs[i];
    }
}

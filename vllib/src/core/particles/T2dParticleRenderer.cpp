// The 2D particle renderer: one shared vertex buffer whose corners, rhw and
// specular colours are written when it is made; per particle only the
// positions, depth and colour (and the frame's coordinates) change.
#include "core/particles/T2dParticleRenderer.h"

#include "core/particles/ParticleEval.h"
#include "platform/app/Settings.h"
#include "platform/display/RenderStates.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"
#include "platform/renderer/TVertex.h"

#include <algorithm>
#include <vector>

namespace {

struct Corner {
    float fx, fy;  // position factors along width and height
    float u, v;
};

constexpr Corner kIndexedCorners[4] = {{-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 0, 1}, {0.5f, 0.5f, 1, 1}};
constexpr Corner kSixCorners[6] = {{-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 0, 1},
                                   {0.5f, -0.5f, 1, 0},  {0.5f, 0.5f, 1, 1},  {-0.5f, 0.5f, 0, 1}};

constexpr const Corner* CornersFor(int verticesPerQuad)
{
    return verticesPerQuad == 6 ? kSixCorners : kIndexedCorners;
}

// The buffers every 2D particle renderer shares; they only grow, and go with
// the last renderer.
struct SharedBuffers {
    std::vector<TVertex> vertices;
    std::vector<uint16_t> indices;
    int verticesPerQuad = 0;
    // A frame-based draw wrote frame coordinates over the corners' own.
    bool cornersOverwritten = false;
    int liveRenderers = 0;
};

SharedBuffers gShared;

void WriteCornerCoordinates()
{
    const Corner* corners = CornersFor(gShared.verticesPerQuad);
    for (size_t i = 0; i < gShared.vertices.size(); ++i) {
        const Corner& c = corners[i % size_t(gShared.verticesPerQuad)];
        gShared.vertices[i].u = c.u;
        gShared.vertices[i].v = c.v;
    }
    gShared.cornersOverwritten = false;
}

// Room for twice the capacity when the buffer is too short (or laid out for
// the other vertex count); the indices of the indexed mode with it, as many
// as one draw can use.
void EnsureBuffers(int verticesPerQuad, int32_t capacity)
{
    size_t needed = size_t(verticesPerQuad) * size_t(capacity);
    if (gShared.vertices.size() >= needed && gShared.verticesPerQuad == verticesPerQuad)
        return;
    gShared.vertices.assign(needed * 2, TVertex{});
    gShared.verticesPerQuad = verticesPerQuad;
    for (TVertex& vertex : gShared.vertices) {
        vertex.rhw = 0.5f;
        vertex.specular = 0xFFFFFFFFu;
    }
    WriteCornerCoordinates();
    gShared.indices.clear();
    if (verticesPerQuad != 4)
        return;
    size_t quads = std::min(size_t(capacity) * 2, size_t(T2dParticleRenderer::kMaxQuadsPerIndexedDraw));
    gShared.indices.reserve(quads * 6);
    for (size_t q = 0; q < quads; ++q) {
        auto b = uint16_t(4 * q);
        gShared.indices.insert(gShared.indices.end(), {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 1),
                                                       uint16_t(b + 3), uint16_t(b + 2)});
    }
}

// A channel in 0..1 as a byte, truncated, held at the ends (as TColor32 does).
inline uint32_t ChannelByte(float value)
{
    float scaled = value * 255.0f;
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255 : uint32_t(scaled);
}

inline uint32_t PackColour(const float* colour, float alphaScale)
{
    uint32_t alpha = ChannelByte(colour[3]);
    if (alphaScale != 1.0f)
        alpha = uint32_t(ParticleTrunc(float(alpha) * alphaScale)) & 0xFF;
    return alpha << 24 | ChannelByte(colour[0]) << 16 | ChannelByte(colour[1]) << 8 | ChannelByte(colour[2]);
}

}  // namespace

// How one particle's quad is placed: its size before scaling, a move of its
// origin, and the texture rectangle its corners pick from.
struct T2dParticleRenderer::Placement {
    TVec2 size;
    TVec2 shift;
    float left = 0, top = 0, right = 1, bottom = 1;
    bool frameCoordinates = false;
};

T2dParticleRenderer::T2dParticleRenderer()
    : mBrokenIndexedVerts(GetSetting("brokenindexedverts", "").ToInt() != 0)
{
    ++gShared.liveRenderers;
}

T2dParticleRenderer::~T2dParticleRenderer()
{
    mTexture.reset();
    if (--gShared.liveRenderers == 0) {
        gShared.vertices = {};
        gShared.indices = {};
        gShared.verticesPerQuad = 0;
    }
}

int32_t T2dParticleRenderer::GetSharedVertexCount()
{
    return int32_t(gShared.vertices.size());
}

const TVertex* T2dParticleRenderer::GetSharedVertices()
{
    return gShared.vertices.data();
}

TString T2dParticleRenderer::GetInitScript()
{
    return "pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\npColor = Allocate(4);\n"
           "pFrame = Allocate(1);\n";
}

void T2dParticleRenderer::SetOption(const TString& name, const float* values)
{
    if (name == "blendmode")
        mBlendMode = ParticleTrunc(values[0]);
}

void T2dParticleRenderer::SetTexture(std::shared_ptr<TTexture> texture)
{
    mTexture = std::move(texture);
    if (mTexture)
        mTextureSize = TVec2(float(mTexture->GetWidth()), float(mTexture->GetHeight()));
}

void T2dParticleRenderer::Draw(const TVec3& origin, float alphaScale, const TParticleList& live, int32_t capacity)
{
    if (capacity <= 0)
        return;
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetTexture(mTexture);
    renderer->SetBlendMode(mBlendMode);
    Submit(BuildVertices(origin, alphaScale, live, capacity));
    renderer->SetBlendMode(kBlendNormal);
}

int T2dParticleRenderer::BuildVertices(const TVec3& origin, float alphaScale, const TParticleList& live,
                                       int32_t capacity)
{
    if (capacity <= 0)
        return 0;
    EnsureBuffers(VerticesPerQuad(), capacity);
    if (gShared.cornersOverwritten)
        WriteCornerCoordinates();
    int room = int(gShared.vertices.size() / size_t(VerticesPerQuad()));
    return WriteQuads(live, origin, alphaScale, gShared.vertices.data(), room);
}

namespace {

// The quads of the live particles, with the corner count fixed so that the
// corner loop unrolls.
template <int kPerQuad>
int WriteQuadsOf(const TParticleList& live, const TVec3& origin, const TVec2& textureSize, float alphaScale,
                 TVertex* out, int room)
{
    const Corner* corners = CornersFor(kPerQuad);
    float ox = origin.x - 0.5f, oy = origin.y - 0.5f;
    int written = 0;
    for (const float* p : live) {
        if (written == room)
            break;
        float w = textureSize.x * p[4], h = textureSize.y * p[4];
        float px = p[0] + ox, py = p[1] + oy;
        float ux = p[2], uy = p[3];
        uint32_t colour = PackColour(p + 5, alphaScale);
        for (int i = 0; i < kPerQuad; ++i) {
            const Corner& c = corners[i];
            TVertex& vertex = out[i];
            vertex.x = px - uy * w * c.fx - ux * h * c.fy;
            vertex.y = py - uy * h * c.fy + ux * w * c.fx;
            vertex.z = origin.z;
            vertex.diffuse = colour;
        }
        out += kPerQuad;
        ++written;
    }
    return written;
}

}  // namespace

int T2dParticleRenderer::WriteQuads(const TParticleList& live, const TVec3& origin, float alphaScale, TVertex* out,
                                    int room)
{
    if (mBrokenIndexedVerts)
        return WriteQuadsOf<6>(live, origin, mTextureSize, alphaScale, out, room);
    return WriteQuadsOf<4>(live, origin, mTextureSize, alphaScale, out, room);
}

void T2dParticleRenderer::Submit(int quads)
{
    TRenderer* renderer = TRenderer::GetInstance();
    int perQuad = VerticesPerQuad();
    int chunk = mBrokenIndexedVerts ? kMaxQuadsPerPlainDraw : kMaxQuadsPerIndexedDraw;
    for (int first = 0; first < quads; first += chunk) {
        int count = std::min(chunk, quads - first);
        TVertexSet set(gShared.vertices.data() + size_t(first) * size_t(perQuad), count * perQuad);
        if (mBrokenIndexedVerts)
            renderer->DrawVertices(kTriangleList, set);
        else
            renderer->DrawIndexedVertices(kTriangleList, set, gShared.indices.data(), count * 6);
    }
}

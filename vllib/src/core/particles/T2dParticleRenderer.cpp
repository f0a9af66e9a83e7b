// The 2D particle renderer: one shared vertex buffer whose corners, rhw and
// specular colours are written when it is made; per particle only the
// positions, depth and colour change, and the texture coordinates of the
// frames when the texture is an animation.
#include "core/particles/T2dParticleRenderer.h"

#include "core/animation/TAnimatedTexture.h"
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
    int room = int(gShared.vertices.size() / size_t(VerticesPerQuad()));
    return WriteQuads(live, origin, alphaScale, gShared.vertices.data(), room);
}

namespace {

// One particle's quad: its centre (px, py), its size (w, h) before the up
// vector, turned by the up vector and tinted by its colour.
template <int kPerQuad>
inline void PlaceQuad(const float* p, float px, float py, float w, float h, float z, float alphaScale, TVertex* out)
{
    const Corner* corners = CornersFor(kPerQuad);
    float ux = p[2], uy = p[3];
    uint32_t colour = PackColour(p + 5, alphaScale);
    for (int i = 0; i < kPerQuad; ++i) {
        const Corner& c = corners[i];
        TVertex& vertex = out[i];
        vertex.x = px - uy * w * c.fx - ux * h * c.fy;
        vertex.y = py - uy * h * c.fy + ux * w * c.fx;
        vertex.z = z;
        vertex.diffuse = colour;
    }
}

// The quads of the live particles over the whole texture, with the corner
// count fixed so that the corner loop unrolls.
template <int kPerQuad>
int WriteQuadsOf(const TParticleList& live, const TVec3& origin, const TVec2& textureSize, float alphaScale,
                 TVertex* out, int room)
{
    float ox = origin.x - 0.5f, oy = origin.y - 0.5f;
    int written = 0;
    for (const float* p : live) {
        if (written == room)
            break;
        PlaceQuad<kPerQuad>(p, p[0] + ox, p[1] + oy, textureSize.x * p[4], textureSize.y * p[4], origin.z,
                            alphaScale, out);
        out += kPerQuad;
        ++written;
    }
    return written;
}

// Frames of an animated texture: each particle shows the frame its pFrame
// names (none outside the frames: an empty rectangle). With
// "animatedparticles" on, a quad takes its frame's own size and is moved so
// that frames of other sizes and registration points stay aligned with
// frame 0.
struct FrameSource {
    const TAnimatedTexture* texture;
    float surfaceWidth, surfaceHeight;
    bool ownSizes;
    TRect first;
    TPoint firstReg;
};

template <int kPerQuad>
int WriteFrameQuadsOf(const TParticleList& live, const TVec3& origin, const TVec2& textureSize, float alphaScale,
                      const FrameSource& source, TVertex* out, int room)
{
    const Corner* corners = CornersFor(kPerQuad);
    float ox = origin.x - 0.5f, oy = origin.y - 0.5f;
    int written = 0;
    for (const float* p : live) {
        if (written == room)
            break;
        int frame = ParticleTrunc(p[9]);
        TRect rect = source.texture->GetFrameSourceRect(frame);
        float scale = p[4];
        TVec2 size = textureSize;
        float px = p[0] + ox, py = p[1] + oy;
        if (source.ownSizes) {
            TPoint reg = source.texture->GetFrameRegPoint(frame);
            int dw = (rect.Width() - source.first.Width()) / 2;
            int dh = (rect.Height() - source.first.Height()) / 2;
            size = TVec2(float(rect.Width()), float(rect.Height()));
            px += float(source.firstReg.x - reg.x + dw) * scale;
            py += float(source.firstReg.y - reg.y + dh) * scale;
        }
        PlaceQuad<kPerQuad>(p, px, py, size.x * scale, size.y * scale, origin.z, alphaScale, out);
        const float us[2] = {float(rect.left) / source.surfaceWidth, float(rect.right) / source.surfaceWidth};
        const float vs[2] = {float(rect.top) / source.surfaceHeight, float(rect.bottom) / source.surfaceHeight};
        for (int i = 0; i < kPerQuad; ++i) {
            out[i].u = us[corners[i].u != 0];
            out[i].v = vs[corners[i].v != 0];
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
    if (TAnimatedTextureRef animated = AnimatedTextureCast(mTexture.get())) {
        TPoint surface = animated->GetSurfaceSize();
        FrameSource source{animated.get(), float(std::max(surface.x, 1)), float(std::max(surface.y, 1)),
                           IsEnabled("animatedparticles"), animated->GetFrameSourceRect(0),
                           animated->GetFrameRegPoint(0)};
        gShared.cornersOverwritten = true;
        if (mBrokenIndexedVerts)
            return WriteFrameQuadsOf<6>(live, origin, mTextureSize, alphaScale, source, out, room);
        return WriteFrameQuadsOf<4>(live, origin, mTextureSize, alphaScale, source, out, room);
    }
    if (gShared.cornersOverwritten)
        WriteCornerCoordinates();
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

// T2dParticleRenderer: draws each particle as a textured screen quad that
// is scaled, turned by its up vector, tinted and faded, from the frames of
// an animated texture when it has one, all in one batch per system. Its
// members lead every record: position 2, up vector 2, scale 1, colour 4,
// frame 1.
#pragma once

#include "core/particles/TParticleRenderer.h"
#include "platform/renderer/TBlendMode.h"

struct TVertex;

class T2dParticleRenderer : public TParticleRenderer {
public:
    static constexpr int kValueCount = 10;
    // 16-bit indices reach 65,536 vertices: 16,384 quads of four.
    static constexpr int kMaxQuadsPerIndexedDraw = 16384;
    // Plain lists stay within the 65,535 vertices the display can index.
    static constexpr int kMaxQuadsPerPlainDraw = 10922;

    // Reads "brokenindexedverts" once: six vertices per quad, no indices.
    T2dParticleRenderer();
    ~T2dParticleRenderer() override;
    T2dParticleRenderer(const T2dParticleRenderer&) = delete;
    T2dParticleRenderer& operator=(const T2dParticleRenderer&) = delete;

    void Draw(const TVec3& origin, float alphaScale, const TParticleList& live, int32_t capacity) override;
    // Writes the live particles' quads into the shared buffer (made or grown
    // for the capacity) without drawing them; returns the number of quads.
    int BuildVertices(const TVec3& origin, float alphaScale, const TParticleList& live, int32_t capacity);
    void SetTexture(std::shared_ptr<TTexture> texture) override;
    // "blendmode" sets the blend mode (truncated); other names are ignored.
    void SetOption(const TString& name, const float* values) override;
    const float* GetDefaults() override { return mDefaults; }
    int32_t GetValueCount() override { return kValueCount; }
    TString GetInitScript() override;

    TBlendMode GetBlendMode() const { return mBlendMode; }
    TVec2 GetTextureSize() const { return mTextureSize; }
    bool UsesSixVertices() const { return mBrokenIndexedVerts; }
    // The length of the buffer all renderers share, in vertices.
    static int32_t GetSharedVertexCount();
    static const TVertex* GetSharedVertices();

private:
    int VerticesPerQuad() const { return mBrokenIndexedVerts ? 6 : 4; }
    // The quads of the live particles; from the frames of an animated texture.
    int WriteQuads(const TParticleList& live, const TVec3& origin, float alphaScale, TVertex* out, int room);
    void Submit(int quads);

    TBlendMode mBlendMode = kBlendNormal;
    TVec2 mTextureSize{1, 1};
    float mDefaults[kValueCount] = {0, 0, 0, -1, 1, 1, 1, 1, 1, 0};
    std::shared_ptr<TTexture> mTexture;
    bool mBrokenIndexedVerts = false;
};

// From the engine's 32-byte vertices to screen-space triangles: transform
// through world, view and projection and the viewport, lighting of normal
// vertices, clipping against the near plane and a guard band, and culling.
#pragma once

#include "core/base/Geometry.h"
#include "platform/display/RasterTypes.h"
#include "platform/display/RenderStates.h"

#include <cstdint>
#include <vector>

class RenderQueue;

struct PipelineSettings {
    uint32_t format = kVertexScreen;
    TMat4 transform;                  // world x view x projection
    RenderViewport viewport;
    uint32_t cullMode = kCullNone;
    bool lighting = false;
    uint32_t ambient = 0;             // ARGB
    RenderMaterial material;
};

class VertexPipeline {
public:
    // Transforms `count` vertices of the format (32 bytes each).
    void Transform(const PipelineSettings& settings, const void* vertices, int count);
    // Queues the triangle of transformed vertices i0, i1, i2 (after clipping
    // and culling) as zero or more screen triangles drawn with the state.
    void EmitTriangle(const PipelineSettings& settings, int i0, int i1, int i2, RenderQueue& queue, uint32_t state);
    // A fan of four vertices that needs no clipping and forms a parallelogram
    // in every attribute is queued as one quad (or nothing when culled): true.
    // False: the caller draws it as triangles.
    bool EmitQuad(const PipelineSettings& settings, const int* indices, RenderQueue& queue, uint32_t state);
    // The same for four screen-space vertices read straight from the caller's array.
    bool EmitScreenQuad(const PipelineSettings& settings, const void* vertices, RenderQueue& queue, uint32_t state);
    // Queues the pixels that the line between transformed vertices i0 and i1
    // lights (screen-space vertices; LineRaster.h).
    void EmitLine(const PipelineSettings& settings, int i0, int i1, bool flat, RenderQueue& queue, uint32_t state);
    int Count() const { return int(mVertices.size()); }

private:
    struct ClipVertex {
        float x, y, z, w;             // clip space, or screen space with w = 1 / rhw
        RasterVertex attributes;      // colours and texture coordinates
    };
    RasterVertex Project(const PipelineSettings& settings, const ClipVertex& v) const;
    static bool QueueParallelogram(const PipelineSettings& settings, const RasterVertex* q, RenderQueue& queue,
                                   uint32_t state);
    std::vector<ClipVertex> mVertices;
    bool mScreenSpace = false;
    std::vector<ClipVertex> mPolygon, mScratch;
    std::vector<RasterVertex> mProjected, mGuard;
};

// The lit colours of a normal vertex with no lights: emissive + ambient x material ambient.
uint32_t LitColour(const RenderMaterial& material, uint32_t ambient);

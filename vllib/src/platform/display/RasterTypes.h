// What the rasteriser works on: screen-space vertices and the snapshot of
// render state that a queued triangle is drawn with.
#pragma once

#include "core/base/Geometry.h"
#include "platform/display/PixelFormat.h"

#include <cstdint>

// A vertex after transformation: screen pixels (pixel centres on integers),
// depth 0..1, reciprocal w, colours as 0..255 floats in blue, green, red,
// alpha order, and texture coordinates.
struct RasterVertex {
    float x, y, z, rhw;
    float colour[4];
    float specular[4];
    float u, v;
};

struct RasterTexture {
    const uint8_t* bits = nullptr;   // null: no texture (reads as opaque white)
    int pitch = 0;
    int width = 0;
    int height = 0;
    PixelLayout layout = PixelLayout::kUnknown;
};

// A texture with its smaller levels (level 0 is the full size).
struct RasterMipChain {
    static constexpr int kMaxLevels = 14;
    RasterTexture levels[kMaxLevels];
    int count = 0;                   // levels the sampler may choose from
};

// The instruction set of the fast path's pixel loops: the best the
// processor has, or one named (tests compare them; a set the processor
// lacks falls back to SSE2).
enum class SpanIsa { kBest, kSse2, kAvx2 };

struct RasterTarget {
    uint8_t* bits = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    PixelLayout layout = PixelLayout::kUnknown;
    uint8_t* depth = nullptr;        // null: no depth buffer
    int depthPitch = 0;
    PixelLayout depthLayout = PixelLayout::kUnknown;
};

// Everything that decides a pixel's value, captured when a draw is queued.
struct RasterState {
    RasterTarget target;
    RasterTexture texture;           // the full-size level
    RasterMipChain mips;             // levels to choose from when minified (count 1: no mipmapping)
    TRect scissor;                   // viewport within the target

    bool blend = false;
    uint32_t srcBlend = 0;
    uint32_t destBlend = 0;
    bool alphaTest = false;
    uint32_t alphaFunc = 0;
    uint32_t alphaRef = 0;
    bool depthTest = false;
    bool depthWrite = false;
    uint32_t depthFunc = 0;

    uint32_t colourOp = 0, colourArg1 = 0, colourArg2 = 0;
    uint32_t alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
    uint32_t addressU = 0, addressV = 0;
    bool linearFilter = false;
    uint32_t textureFactor = 0xFFFFFFFF;
    bool specular = false;
    bool gouraud = true;
    bool forceGeneric = false;       // tests compare the fast paths with the general one
    SpanIsa spanIsa = SpanIsa::kBest;
};

// A triangle, or a parallelogram when quad is set (four vertices).
struct QueuedTriangle {
    QueuedTriangle() {}   // filled in place by the queue; no zeroing first
    uint32_t state;
    int top, bottom;                 // pixel rows it may touch, inclusive
    bool quad;
    RasterVertex v[4];
};

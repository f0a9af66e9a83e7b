// The one vertex record the engine draws with, the batch handle that says
// how its vertices are read, and the quad filler that sprites and fills use.
#pragma once

#include "core/base/Geometry.h"

#include <cstdint>

// 32 bytes, handed to the device as they are. Kinds 1 and 2 read field 4 as a
// reserved word, kind 3 as the reciprocal w, other kinds read fields 4 to 6 as
// the normal.
struct TVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    float rhw;          // left unset: every routine that fills vertices writes it
    uint32_t diffuse = 0;
    uint32_t specular = 0;
    float u = 0;
    float v = 0;
};
static_assert(sizeof(TVertex) == 32, "the device reads 32-byte vertices");

// A batch: how the vertices are read and where they are. The vertex array
// belongs to the caller and must outlive every draw of the set.
class TVertexSet {
public:
    // Two-dimensional vertices in viewport pixels, drawn through the 2D projection.
    static constexpr int kKind2d = 2;
    // Pre-transformed screen vertices.
    static constexpr int kKindScreen = 3;
    // Any other kind: three-dimensional vertices with normals, lit.
    static constexpr int kKind3d = 4;

    // A kind-2 set.
    TVertexSet(TVertex* vertices, int count);
    ~TVertexSet();
    TVertexSet(const TVertexSet&) = delete;
    TVertexSet& operator=(const TVertexSet&) = delete;

    static TVertexSet* MakeKind3(TVertex* vertices, int count);

    void SetCount(int count) { mRecord->count = count; }
    void SetVertices(TVertex* vertices, int count)
    {
        mRecord->vertices = vertices;
        mRecord->count = count;
    }
    void SetKind(int kind) { mRecord->kind = kind; }
    int GetKind() const { return mRecord->kind; }
    TVertex* GetVertices() const { return mRecord->vertices; }
    int GetCount() const { return mRecord->count; }

private:
    struct Record {
        int kind;
        TVertex* vertices;
        int count;
    };
    Record* mRecord;
};

// Fills four vertices of a textured, coloured quad: each corner (top-left,
// top-right, bottom-right, bottom-left) is transformed by the matrix and
// written back into corners, then moved by the offset; uv[0] and uv[1] are
// the top-left and bottom-right texture coordinates. The four form a triangle fan.
void FillQuadVertices(const TVec2& offset, TVertex out[4], TVec2 corners[4], const TVec2 uv[2], const TMat3& matrix,
                      float alpha, const TColor& colour);

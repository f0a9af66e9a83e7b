// TModel: a triangle mesh read from a ".mesh" file, shared as an asset by
// name. The file is "TRIS", a 16-bit vertex count V and triangle count T,
// then V vertices of eight signed 16-bit values (position, normal, texture
// coordinates, each the number times 1000) and T triangles of three 16-bit
// vertex indices, all little-endian. A model reads its file again when the
// display's device data is restored.
#pragma once

#include "core/assets/TAsset.h"
#include "core/base/Geometry.h"
#include "core/base/TString.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TMeshVertex {
    TVec3 position{0, 0, 0};
    TVec3 normal{0, 0, 0};
    TVec2 uv{0, 0};
};

struct TMesh {
    std::vector<TMeshVertex> vertices;
    // Three per triangle, each below the vertex count.
    std::vector<uint16_t> indices;
    // The path the mesh was read from; the restore reads it again.
    TString fileName;

    uint32_t VertexCount() const { return uint32_t(vertices.size()); }
    uint32_t IndexCount() const { return uint32_t(indices.size()); }
};

class TModel : public TAsset {
    VL_CLASS_IDENTITY(TModel, TAsset)

public:
    // The model registered under the name while it lives; else a new one
    // read from the file of that name and registered. Empty when the file
    // cannot be read: then nothing is registered.
    static std::shared_ptr<TModel> Get(const TString& name);

    // Reads the mesh from a path that contains ".mesh". False when the
    // path names no mesh file (silently), the file cannot be opened, is no
    // "TRIS" file, is shorter than its counts or a triangle names a vertex
    // past the last; the model then holds an empty mesh, or none when the
    // file was never opened.
    bool Init(const TString& path);
    // Reads the mesh again from its file.
    void RestoreDeviceData() override;

    // Null until a load began.
    const TMesh* GetMesh() const { return mMesh.get(); }

private:
    std::unique_ptr<TMesh> mMesh;
};

// Arbitrary bytes as a ".mesh" file through TModel::Get: every mesh that
// loads names only its own vertices, and a restore reads it again.
#include "FuzzTempFile.h"

#include "core/assets/TAsset.h"
#include "core/models/TModel.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzTempFile file(".mesh");
    static TAssetManager assets;
    TAsset::SetAssetManager(&assets);
    if (!file.Write(data, size))
        return 0;
    std::shared_ptr<TModel> model = TModel::Get(file.EnginePath().c_str());
    if (model) {
        const TMesh* mesh = model->GetMesh();
        if (!mesh || mesh->IndexCount() % 3 != 0)
            std::abort();
        for (uint16_t index : mesh->indices)
            if (index >= mesh->VertexCount())
                std::abort();
        assets.RestoreAll();
    }
    model.reset();
    assets.ReleaseAll();
    return 0;
}

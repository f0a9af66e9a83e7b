// The game's data as the build made it (build/*/bin/assets), seen as the
// test's own asset folder, with the grape, garbage, blend and supplier
// catalogues read from it as the career loads them.
#pragma once

#include "FileLayerFixture.h"

#include "state/BlendCatalog.h"
#include "state/GrapeCatalog.h"
#include "state/SupplierCatalog.h"

#include <filesystem>

class RealDataTest : public FileLayerTest {
protected:
    RealDataTest()
    {
        std::filesystem::remove_all(mTemp / "assets");
        std::filesystem::create_directory_symlink(VL_ASSET_DIR, mTemp / "assets");
        BuildAssetIndex();
        LoadGrapeKinds();
        LoadGarbageKinds();
        LoadBlends();
        LoadSupplierCatalog();
    }
    ~RealDataTest() override
    {
        FreeBlends();
        FreeGrapeKinds();
        FreeGarbageKinds();
        ClearSupplierCatalog();
    }
};

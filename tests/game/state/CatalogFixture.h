// A clean file layer with the test's own data files under "assets/data", and
// every game catalogue emptied before and after the test.
#pragma once

#include "FileLayerFixture.h"

#include "state/BlendCatalog.h"
#include "state/GrapeCatalog.h"
#include "state/SupplierCatalog.h"

#include <string>

class CatalogTest : public FileLayerTest {
protected:
    CatalogTest() { FreeAll(); }
    ~CatalogTest() override { FreeAll(); }

    // Writes assets/data/<name> and indexes it.
    void PutData(const std::string& name, const std::string& xml)
    {
        mTemp.Write("assets/data/" + name, xml);
        BuildAssetIndex();
    }

    // A grape file with the kinds in order, each with "grapes/<kind>" as its image.
    void PutGrapes(std::initializer_list<const char*> kinds)
    {
        std::string xml = "<data>\n";
        for (const char* kind : kinds)
            xml += std::string("  <") + kind + "><imgfile>grapes/" + kind + "</imgfile></" + kind + ">\n";
        PutData("grape.xml", xml + "</data>\n");
    }

    static void FreeAll()
    {
        FreeBlends();
        FreeGrapeKinds();
        FreeGarbageKinds();
        ClearSupplierCatalog();
    }
};

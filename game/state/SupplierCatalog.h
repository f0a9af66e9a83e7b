// The supplier catalogue: one entry per country of "data/suppliers.xml". The
// supplier screen reads the prices from the same file itself; the catalogue
// keeps only the countries' names.
#pragma once

#include "core/base/Geometry.h"
#include "core/base/TString.h"

#include <map>
#include <memory>

struct SupplierCatalogEntry {
    TString mName;
    TVec2 mPoints[5] = {};
};

void LoadSupplierCatalog();
void ClearSupplierCatalog();
const std::map<TString, std::unique_ptr<SupplierCatalogEntry>>& GetSupplierCatalog();

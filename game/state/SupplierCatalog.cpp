/*
 * Keeps one global map of entries by country name, emptied before each load, so pointers to
 * earlier entries do not outlive it.
 */
#include "state/SupplierCatalog.h"

#include "state/DataFile.h"

namespace {
std::map<TString, std::unique_ptr<SupplierCatalogEntry>> gSuppliers;
}

void LoadSupplierCatalog()
{
    ClearSupplierCatalog();
    TDataFile file("data/suppliers.xml", "countries");
    ForEachDataElement(file.GetTop(), [](TXmlNode& country) {
        auto entry = std::make_unique<SupplierCatalogEntry>();
        entry->mName = country.GetName();
        // A repeated country keeps its first entry; the later one is dropped.
        gSuppliers.emplace(entry->mName, std::move(entry));
    });
}

void ClearSupplierCatalog()
{
    gSuppliers.clear();
}

const std::map<TString, std::unique_ptr<SupplierCatalogEntry>>& GetSupplierCatalog()
{
    return gSuppliers;
}

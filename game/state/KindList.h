// A list of named kinds read from a data file's "data" element, one per child
// element in document order, each with its "imgfile" text; shared by the
// grape and garbage catalogues.
#pragma once

#include "state/GrapeCatalog.h"

#include <map>
#include <memory>
#include <vector>

class TKindList {
public:
    // Empties the list, then reads the file. Indexes stop at 254: 255 means
    // "no kind", so later elements are left out with a log line.
    void Load(const TString& path);
    void Clear();

    const GrapeKind* Get(uint8_t index) const { return index < mKinds.size() ? mKinds[index].get() : nullptr; }
    int Count() const { return int(mKinds.size()); }
    // The first index of the name, kNoGrapeKind when it has none.
    uint8_t Find(const TString& name) const;

private:
    std::vector<std::unique_ptr<GrapeKind>> mKinds;
    std::map<TString, uint8_t> mIndexes;
};

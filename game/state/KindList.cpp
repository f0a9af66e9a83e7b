/*
 * Turns each child of the "data" element into an owned kind whose index is its place in the list,
 * with a map from name to index beside it; the two are filled and emptied together.
 */
#include "state/KindList.h"

#include "core/base/DebugLog.h"
#include "state/DataFile.h"

namespace {
constexpr size_t kMaxKinds = 255;  // indexes 0..254
}

void TKindList::Load(const TString& path)
{
    Clear();
    TDataFile file(path, "data");
    ForEachDataElement(file.GetTop(), [&](TXmlNode& element) {
        if (mKinds.size() >= kMaxKinds) {
            DebugLog("%s: kind %s left out, the list holds %zu kinds at most", path.CStr(),
                     element.GetName().CStr(), kMaxKinds);
            return;
        }
        auto kind = std::make_unique<GrapeKind>();
        // Taken before the push, so it equals the position Get looks up. Elements a, b, a get 0, 1
        // and 2, and Find gives 0 for a.
        kind->mIndex = uint8_t(mKinds.size());
        kind->mName = element.GetName();
        kind->mImageFile = element.GetChildText("imgfile");
        mIndexes.emplace(kind->mName, kind->mIndex);  // a repeated name keeps its first index
        mKinds.push_back(std::move(kind));
    });
}

void TKindList::Clear()
{
    mKinds.clear();
    mIndexes.clear();
}

uint8_t TKindList::Find(const TString& name) const
{
    auto found = mIndexes.find(name);
    return found == mIndexes.end() ? kNoGrapeKind : found->second;
}

/*
 * Reads the blend file into a list whose positions give the blends their numbers, beside a map
 * from name to number. LoadBlends empties both and fills them together; the lookups only read
 * them. Grape names become indexes during the reading, so a later reload of the grape kinds would
 * not update recipes already held.
 */
#include "state/BlendCatalog.h"

#include "core/base/DebugLog.h"
#include "state/DataFile.h"
#include "state/GrapeCatalog.h"

#include <memory>

namespace {

constexpr size_t kMaxBlends = 254;  // identifiers 1..254; 255 is "no blend"
const char kSeparators[] = ", ";

// Identifier n sits at position n - 1. Each blend has its own allocation, so its address holds
// while the list grows, until the catalogue is emptied.
std::vector<std::unique_ptr<TBlend>> gBlends;
std::map<TString, uint8_t> gBlendIds;

void ReadRecipe(const TXmlNode* recipe, TBlend* blend)
{
    ForEachDataElement(recipe, [&](TXmlNode& grape) {
        // Only the grapes past the eighth are dropped; the blend stays in the catalogue with its
        // first eight.
        if (blend->mRecipe.size() >= kMaxRecipeGrapes) {
            DebugLog("Blend %s: grape %s left out, a recipe holds %zu grapes at most", blend->mName.CStr(),
                     grape.GetName().CStr(), kMaxRecipeGrapes);
            return;
        }
        // An unknown grape still takes its place, as kNoGrapeKind, so the stock check refuses the
        // blend instead of asking for one grape less.
        blend->mRecipe.push_back(GetGrapeKindId(grape.GetName()));
    });
}

void ReadMaintenance(const TXmlNode* maintenance, TBlend* blend)
{
    if (!maintenance)
        return;
    for (const TXmlAttribute& attribute : maintenance->Attributes())
        blend->mMaintenance[attribute.name] = attribute.value.ToInt();
}

std::unique_ptr<TBlend> ReadBlend(const TXmlNode& element, uint8_t id)
{
    auto blend = std::make_unique<TBlend>();
    blend->mId = id;
    blend->mName = element.GetName();
    blend->mSpecial = element.FindChild("special") ? 1 : 0;
    ReadRecipe(element.FindChild("recipe"), blend.get());
    ReadMaintenance(element.FindChild("maintenance"), blend.get());
    if (const TXmlNode* price = element.FindChild("avgprice"))
        blend->mAveragePrice = price->GetText().ToInt();
    if (const TXmlNode* regions = element.FindChild("regions"))
        blend->mRegions = ParseRegions(regions->GetText());
    return blend;
}

}  // namespace

void LoadBlends()
{
    FreeBlends();
    TDataFile file("data/blend.xml", "data");
    ForEachDataElement(file.GetTop(), [](TXmlNode& element) {
        if (gBlends.size() >= kMaxBlends) {
            DebugLog("data/blend.xml: blend %s left out, the catalogue holds %zu blends at most",
                     element.GetName().CStr(), kMaxBlends);
            return;
        }
        // The number comes from the size before the push: with 253 blends stored the next one gets
        // 254, the last below kNoBlend.
        auto blend = ReadBlend(element, uint8_t(gBlends.size() + 1));
        gBlendIds.emplace(blend->mName, blend->mId);  // a repeated name keeps its first identifier
        gBlends.push_back(std::move(blend));
    });
}

void FreeBlends()
{
    gBlends.clear();
    gBlendIds.clear();
}

const TBlend* GetBlend(uint8_t id)
{
    return id >= 1 && id <= gBlends.size() ? gBlends[id - 1].get() : nullptr;
}

uint8_t GetBlendId(const TString& name)
{
    auto found = gBlendIds.find(name);
    return found == gBlendIds.end() ? kNoBlend : found->second;
}

int GetBlendCount()
{
    return int(gBlends.size());
}

std::set<TString> ParseRegions(const TString& text)
{
    // In "a, b" the first pass ends at 1 and adds "a"; the second skips the comma and the blank to
    // 3 and adds "b". A repeated name is kept once.
    std::set<TString> names;
    const int length = text.Length();
    int end = 0;
    do {
        int start = text.FindFirstNotOf(kSeparators, end);
        end = text.FindFirstOf(kSeparators, start);
        names.insert(text.Mid(start, end - start));
    } while (end < length);
    return names;
}

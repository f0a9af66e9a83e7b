// The player state's wineries: what the scripts ask of them, the wineries
// that may be bought, and a bought winery's definition.
#include "state/TPlayerState.h"

#include "core/base/DebugLog.h"
#include "state/DataFile.h"
#include "state/TWinery.h"

#include <functional>

namespace {

// The winery's value, or -1 when the player does not own it.
int ValueOf(const TWinery* winery, const std::function<int(const TWinery&)>& read)
{
    return winery ? read(*winery) : -1;
}

}  // namespace

TWinery* TPlayerState::FindWinery(const TString& name) const
{
    auto found = mWineries.find(name);
    return found == mWineries.end() ? nullptr : found->second.get();
}

bool TPlayerState::OwnsSceneWinery() const
{
    return OwnsWinery(CurrentScene());
}

int TPlayerState::GetWineryProductionStage(const TString& name) const
{
    return ValueOf(FindWinery(name), [](const TWinery& w) { return w.GetStage(); });
}

int TPlayerState::GetProducedQuality(const TString& name) const
{
    return ValueOf(FindWinery(name), [](const TWinery& w) { return int(w.GetLot().mKind.mClassification); });
}

int TPlayerState::GetProducedBlendType(const TString& name) const
{
    return ValueOf(FindWinery(name), [](const TWinery& w) { return int(w.GetLot().mKind.mBlend); });
}

int TPlayerState::GetWineryProductionQuantity(const TString& name) const
{
    return ValueOf(FindWinery(name), [](const TWinery& w) { return int(w.GetLot().mQuantity); });
}

bool TPlayerState::IsWineryProducingGrapes(const TString& name) const
{
    const TWinery* winery = FindWinery(name);
    return winery && winery->GetGrapesStage() != 0;
}

void TPlayerState::UnlockWinery(const TString& name)
{
    if (!OwnsWinery(name))
        mUnlockedWineries.insert(name);
}

// The file is kept once read (and read again when it changes); a winery it
// does not describe keeps an empty grape and zero prices.
void TPlayerState::LoadWineryDefinition(const TString& name, TWinery* winery)
{
    TKeptDataFile file("data/wineries.xml", "data");
    LoadWineryDefinition(name, winery, file.GetTop());
}

void TPlayerState::LoadWineryDefinition(const TString& name, TWinery* winery, const TXmlNode* definitions)
{
    if (!winery)
        return;
    winery->SetOwner(this);
    const TXmlNode* definition = definitions ? definitions->FindChild(name) : nullptr;
    auto attribute = [&](const char* key) { return definition ? definition->GetAttribute(key) : TString(); };
    winery->SetGrapeVariety(attribute("grape"));
    winery->SetHireValue(attribute("viniculture_hire_value").ToInt());
    winery->SetHireProduction(attribute("viniculture_hire_production").ToInt());
    winery->SetSeedbedRows(attribute("seedbed_rows").ToInt());
    winery->SetGrapesStage(0);
    auto& owned = mWineries[name];
    if (owned && owned.get() != winery)
        DebugLog("Winery %s was owned already; the new record replaces it", name.CStr());
    if (owned.get() != winery)
        owned.reset(winery);
    mUnlockedWineries.erase(name);
}

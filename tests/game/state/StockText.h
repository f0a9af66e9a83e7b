// Wine lots made in one line, and the whole stock as text, so that a test
// states the stock it expects at a glance:
// "supplies{corks:3 } seeds{} wines{blend/class:count }".
#pragma once

#include "state/TInventoryStore.h"

#include <string>

inline TWineLot Lot(int classification, int blend, int quantity)
{
    TWineLot lot;
    lot.mKind.mClassification = uint8_t(classification);
    lot.mKind.mBlend = uint8_t(blend);
    lot.mQuantity = uint32_t(quantity);
    return lot;
}

inline std::string Dump(const TInventoryStore& store)
{
    std::string text = "supplies{";
    for (const auto& [name, count] : store.GetSupplies())
        text += std::string(name.CStr()) + ":" + std::to_string(count) + " ";
    text += "} seeds{";
    for (const auto& [name, count] : store.GetSeeds())
        text += std::string(name.CStr()) + ":" + std::to_string(count) + " ";
    text += "} wines{";
    for (const auto& [kind, count] : store.GetWines())
        text += std::to_string(kind.mBlend) + "/" + std::to_string(kind.mClassification) + ":" +
                std::to_string(count) + " ";
    return text + "}";
}

// The two small values that name and count wine, shared by the inventory,
// the records, production and the market screens.
#pragma once

#include <cstdint>

// A kind of wine: a blend (its catalogue identifier) at a classification,
// the quality class 0 to 5. Kinds order by blend first, so that all bottles
// of one blend lie together, classification ascending.
struct WineKind {
    uint8_t mClassification = 0;
    uint8_t mBlend = 0;

    bool operator==(const WineKind& other) const
    {
        return mClassification == other.mClassification && mBlend == other.mBlend;
    }
    bool operator<(const WineKind& other) const
    {
        return mBlend != other.mBlend ? mBlend < other.mBlend : mClassification < other.mClassification;
    }
};

// The highest classification; bottles of classification 6 or more do not exist.
constexpr int kTopClassification = 5;

// A number of bottles of one kind. The quantity is stored unsigned and taken
// as a signed count where stock is added or removed.
struct TWineLot {
    WineKind mKind;
    uint32_t mQuantity = 0;
};

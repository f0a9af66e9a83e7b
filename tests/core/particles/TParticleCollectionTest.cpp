// The particle records: their places in the buffer, the free and live
// lists, reuse of freed records first, and clearing.
#include "core/particles/TParticleCollection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies a list's record pointers into a vector, so that one comparison covers both the members
// and their order.
std::vector<float*> Records(const TParticleList& list)
{
    return std::vector<float*>(list.begin(), list.end());
}

TEST(TParticleCollectionTest, RecordsAreFreeInAscendingOrderAtTheirStride)
{
    float buffer[30];
    TParticleCollection collection;
    collection.Init(3, 10, buffer);
    // The stride counts bytes, ten floats of 4 bytes each, while the pointer offsets in these
    // tests count floats.
    EXPECT_EQ(collection.GetStride(), 40u);
    EXPECT_EQ(Records(collection.GetFree()), (std::vector<float*>{buffer, buffer + 10, buffer + 20}));
    EXPECT_TRUE(collection.GetLive().empty());
    // A buffer of its own, freed with the collection.
    collection.Init(2, 4, nullptr);
    EXPECT_EQ(collection.GetCapacity(), 2);
    EXPECT_EQ(collection.GetFree().back() - collection.GetFree().front(), 4);
    collection.Init(0, 4, nullptr);
    EXPECT_TRUE(collection.GetFree().empty());
    EXPECT_EQ(collection.GetCapacity(), 0);
}

TEST(TParticleCollectionTest, AKilledRecordIsTheFirstToBeReused)
{
    float buffer[12];
    TParticleCollection collection;
    collection.Init(3, 4, buffer);
    EXPECT_EQ(collection.Create(), buffer);
    EXPECT_EQ(collection.Create(), buffer + 4);
    EXPECT_EQ(collection.GetCount(), 2);
    // Killing the first live record puts it ahead of the untouched buffer + 8 in the free list, so
    // the next Create returns buffer again.
    collection.Kill(collection.LiveBegin());
    EXPECT_EQ(collection.GetCount(), 1);
    EXPECT_EQ(collection.Create(), buffer);
    // A reused record joins the live list at its end, whatever its address.
    EXPECT_EQ(Records(collection.GetLive()), (std::vector<float*>{buffer + 4, buffer}));
    EXPECT_EQ(collection.Create(), buffer + 8);
    // With all three records live, Create gives null.
    EXPECT_EQ(collection.Create(), nullptr);
    collection.Clear();
    EXPECT_EQ(collection.GetCount(), 0);
    // Clear drops the capacity as well; it does not hand the live records back to the free list.
    EXPECT_EQ(collection.GetCapacity(), 0);
    EXPECT_TRUE(collection.GetLive().empty());
    EXPECT_TRUE(collection.GetFree().empty());
}

}  // namespace

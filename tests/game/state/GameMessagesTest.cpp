// The game's messages: the request types of the supply and wine messages,
// their kind tests, and where a sent game message stops.
#include "InventoryDoubles.h"

#include "state/GameMessages.h"
#include "state/TSupplyMessage.h"
#include "state/TWineMessage.h"

#include <gtest/gtest.h>

namespace {

// Checks what a fresh supply or wine message holds and how its setters change its type, then how
// far a sent message climbs a window tree. RecordingWindow carries the second part: it logs the
// type of each message it gets, and the flag it returns decides whether the message goes on to the
// parent.
TEST(GameMessagesTest, SupplyAndWineMessagesStartAsAnUnansweredRequestAndKnowTheirKind)
{
    TSupplyMessage supply;
    EXPECT_EQ(supply.mType, kGameAddToCart);
    EXPECT_TRUE(supply.mName.IsEmpty());
    EXPECT_EQ(supply.mTarget, nullptr);
    EXPECT_EQ(supply.mItem, nullptr);
    struct Case {
        void (TSupplyMessage::*set)();
        int type;
    };
    // One message goes through all four setters in turn, so each must replace the type left by the
    // one before, not just the initial one.
    for (Case c : {Case{&TSupplyMessage::SetAddSupply, kGameAddSupply}, Case{&TSupplyMessage::SetReturnSupply, kGameReturnSupply},
                   Case{&TSupplyMessage::SetAddSeed, kGameAddSeed}, Case{&TSupplyMessage::SetReturnSeed, kGameReturnSeed}}) {
        (supply.*c.set)();
        EXPECT_EQ(supply.mType, c.type);
    }

    TWineMessage wine;
    EXPECT_EQ(wine.mType, kGameAddToCart);
    EXPECT_EQ(wine.mItem.mLot.mQuantity, 0u);
    EXPECT_EQ(wine.mItem.mLot.mKind.mBlend, 0);
    wine.SetReturn();
    EXPECT_EQ(wine.mType, kGameReturnFromCart);

    // It has a supply request's type but is a plain TMessage: the cast goes by the object's kind,
    // not by mType.
    TMessage plain(kGameAddSupply, "");
    EXPECT_EQ(KindCast<TSupplyMessage>(&plain), nullptr);
    EXPECT_EQ(KindCast<TWineMessage>(static_cast<TMessage*>(&supply)), nullptr);
    EXPECT_EQ(KindCast<TSupplyMessage>(static_cast<TMessage*>(&supply)), &supply);
    EXPECT_NE(KindCast<TMessage>(static_cast<TMessage*>(&wine)), nullptr);
    EXPECT_STREQ(static_cast<TMessage&>(wine).GetClassName(), "TWineMessage");
}

TEST(GameMessagesTest, ASentMessageTravelsUpUntilAWindowConsumesIt)
{
    TEventLog log;
    RecordingWindow root("root", &log, true);
    auto* middle = new RecordingWindow("middle", &log, false);
    auto* leaf = new RecordingWindow("leaf", &log, false);
    root.AddChild(middle, false);
    middle->AddChild(leaf, false);
    SendGameMessage(leaf, kGameStockChanged);
    SendGameMessage(leaf, kGameUnused, "nobody");
    // Without a window to start from, nothing may be logged: the six expected entries all come
    // from the two sends above.
    SendGameMessage(nullptr, kGameCloseScreen);
    EXPECT_EQ(log, TEventLog({"leaf got 1021", "middle got 1021", "root got 1021", "leaf got 1008", "middle got 1008",
                              "root got 1008"}));
}

}  // namespace

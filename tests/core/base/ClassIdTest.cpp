/*
 * Checks the class identities behind kind tests and casts, on a message class and one derived from
 * it, and that a message keeps the fields it is built with.
 */
#include "core/base/TMessage.h"
#include "core/windows/TWindow.h"

#include <gtest/gtest.h>

namespace {

class TDerivedMessage : public TMessage {
    VL_CLASS_IDENTITY(TDerivedMessage, TMessage)

public:
    using TMessage::TMessage;
};

}  // namespace

TEST(ClassIdentity, KindTestAcceptsOwnAndBaseIdentities)
{
    TDerivedMessage derived(kButtonPress, "ok");
    TMessage plain(kGeneric, "");
    EXPECT_TRUE(derived.IsKindOf(TMessage::ClassId()));
    EXPECT_TRUE(derived.IsKindOf(TDerivedMessage::ClassId()));
    EXPECT_FALSE(plain.IsKindOf(TDerivedMessage::ClassId()));
    EXPECT_NE(TMessage::ClassId(), TDerivedMessage::ClassId());
    EXPECT_STREQ(plain.GetClassName(), "TMessage");
    // The name comes from the object's real class, even through a base reference.
    EXPECT_STREQ(static_cast<TMessage&>(derived).GetClassName(), "TDerivedMessage");

    TMessage* base = &derived;
    // The cast gives the same object for a matching kind and null for a mismatch or a null
    // pointer.
    EXPECT_EQ(KindCast<TDerivedMessage>(base), &derived);
    EXPECT_EQ(KindCast<TDerivedMessage>(&plain), nullptr);
    EXPECT_EQ(KindCast<TDerivedMessage>(static_cast<TMessage*>(nullptr)), nullptr);
}

TEST(ClassIdentity, MessageKeepsItsFields)
{
    TWindow target;
    TString name("play");
    TMessage message(kUserMessageBase + 9, name, &target);
    // The base is 1000, so adding 9 gives 1009.
    EXPECT_EQ(message.mType, 1009);
    EXPECT_EQ(message.mName, TString("play"));
    EXPECT_EQ(name.RefCount(), 2);  // the name is shared, not copied
    EXPECT_EQ(message.mTarget, &target);
}

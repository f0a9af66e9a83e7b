/*
 * Checks the registry that shares assets by name without owning them. A get-or-create helper asks
 * the manager first and registers a new asset only when no living one of the right kind is found.
 * Dead entries stay until a release pass sweeps them out, and a common call log shows which assets
 * a pass reached and in what order.
 */
#include "core/assets/TAsset.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Shared by the tests in this file, so a test that compares it has to clear it first.
std::vector<std::string> gCalls;

class TFakeTexture : public TAsset {
    VL_CLASS_IDENTITY(TFakeTexture, TAsset)

public:
    explicit TFakeTexture(std::string name) : mName(std::move(name)) {}
    void ReleaseDeviceData() override { gCalls.push_back("release " + mName); }
    void RestoreDeviceData() override { gCalls.push_back("restore " + mName); }

private:
    std::string mName;
};

class TFakeSound : public TAsset {
    VL_CLASS_IDENTITY(TFakeSound, TAsset)
};

// The "get or create" every asset kind does through the registry.
std::shared_ptr<TFakeTexture> GetTexture(TAssetManager& manager, const char* name)
{
    // Find's result lives until the cast is done, and the cast returns an owning pointer, so the
    // asset cannot die in between.
    if (auto found = AssetCast<TFakeTexture>(manager.Find(name).get()))
        return found;
    auto created = std::make_shared<TFakeTexture>(name);
    manager.Add(name, created);
    return created;
}

}  // namespace

TEST(AssetManager, SharesALiveAssetAndForgetsADeadOne)
{
    TAssetManager manager;
    auto first = GetTexture(manager, "a.png");
    EXPECT_EQ(GetTexture(manager, "a.png"), first);
    first.reset();
    EXPECT_EQ(manager.Find("a.png"), nullptr);
    auto second = GetTexture(manager, "a.png");
    EXPECT_NE(second, nullptr);
}

TEST(AssetManager, ReleaseErasesDeadEntriesRestoreKeepsThem)
{
    gCalls.clear();
    TAssetManager manager;
    auto b = GetTexture(manager, "b");
    GetTexture(manager, "a");  // dies at once
    auto c = GetTexture(manager, "c");
    manager.RestoreAll();
    // Restoring skips the dead "a" but leaves its entry. Releasing then drops it, from 3 entries
    // to 2.
    EXPECT_EQ(manager.EntryCount(), 3u);
    manager.ReleaseAll();
    EXPECT_EQ(manager.EntryCount(), 2u);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"restore b", "restore c", "release b", "release c"}));

    b.reset();
    c.reset();
    gCalls.clear();
    manager.ReleaseAll();
    EXPECT_EQ(manager.EntryCount(), 0u);
    EXPECT_TRUE(gCalls.empty());
}

TEST(AssetManager, AddReplacesButTheOldAssetLivesOn)
{
    TAssetManager manager;
    auto old = GetTexture(manager, "x");
    auto replacement = std::make_shared<TFakeTexture>("y");
    manager.Add("x", replacement);
    EXPECT_EQ(manager.Find("x"), replacement);
    // The count is 1 because the manager never held a share, so being replaced costs the old asset
    // nothing.
    EXPECT_EQ(old.use_count(), 1);
    manager.Remove("x");
    EXPECT_EQ(manager.Find("x"), nullptr);
}

TEST(AssetManager, AssetCastChecksTheKindAndSharesOwnership)
{
    auto sound = std::make_shared<TFakeSound>();
    auto texture = std::make_shared<TFakeTexture>("t");
    EXPECT_EQ(AssetCast<TFakeTexture>(sound.get()), nullptr);
    EXPECT_EQ(AssetCast<TFakeTexture>(static_cast<TAsset*>(nullptr)), nullptr);
    auto cast = AssetCast<TFakeTexture>(static_cast<TAsset*>(texture.get()));
    EXPECT_EQ(cast, texture);
    // The cast joins the existing ownership, giving 2. A separate owner made from the raw pointer
    // would delete the object twice.
    EXPECT_EQ(texture.use_count(), 2);
    EXPECT_NE(AssetCast<TAsset>(sound.get()), nullptr);
    EXPECT_STREQ(texture->GetClassName(), "TFakeTexture");
}

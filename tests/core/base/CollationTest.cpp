/*
 * Checks that TString comparison and sorting follow whichever TDllCollateHandler is installed, and
 * fall back to byte order when there is none. Handlers are loaded from small modules below
 * VL_TEST_MODULE_DIR, then either installed for one test through ScopedCollation or called
 * directly. The installed handler is shared by the whole program, so a test that sets one has to
 * put the earlier one back before the next test sorts anything.
 */
#include "core/base/Collation.h"
#include "core/base/TString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string ModulePath(const char* kind)
{
    return std::string(VL_TEST_MODULE_DIR) + "/" + kind + "/vllocale.so";
}

std::vector<std::string> Sorted(std::vector<TString> strings)
{
    std::sort(strings.begin(), strings.end());
    std::vector<std::string> out;
    for (const auto& s : strings)
        out.push_back(s.CStr());
    return out;
}

// Installs a handler for one test and restores the run's own afterwards.
class ScopedCollation {
public:
    explicit ScopedCollation(TDllCollateHandler* handler) : mHandler(handler), mPrevious(SetCollateHandler(handler)) {}
    ~ScopedCollation() { SetCollateHandler(mPrevious); }

private:
    // Owned here and deleted only after the destructor's body has run, so the earlier handler is
    // back in place before this one goes away.
    std::unique_ptr<TDllCollateHandler> mHandler;
    TDllCollateHandler* mPrevious;
};

}  // namespace

TEST(Collation, ByteOrderWithoutAModule)
{
    EXPECT_EQ(GetCollateHandler(), nullptr);  // none ships beside the test program
    EXPECT_EQ(Sorted({"a", "B", "b"}), (std::vector<std::string>{"B", "a", "b"}));
}

TEST(Collation, ModuleDecidesTheOrder)
{
    TDllCollateHandler* handler = TDllCollateHandler::Load(ModulePath("reverse").c_str());
    ASSERT_NE(handler, nullptr);
    ScopedCollation scope(handler);
    EXPECT_EQ(Sorted({"a", "B", "b"}), (std::vector<std::string>{"b", "a", "B"}));
}

TEST(Collation, LargeModuleResultsKeepTheirSign)
{
    TDllCollateHandler* handler = TDllCollateHandler::Load(ModulePath("wide").c_str());
    ASSERT_NE(handler, nullptr);
    ScopedCollation scope(handler);
    // Exactly 1 and -1 are expected, not just a positive and a negative number, however large the
    // module's own result is.
    EXPECT_EQ(TString("b").Compare("a"), 1);
    EXPECT_EQ(TString("a").Compare("b"), -1);
    EXPECT_FALSE(TString("a") == TString("b"));
    EXPECT_EQ(Sorted({"c", "a", "b"}), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Collation, ModuleWithoutTheExportIsRefused)
{
    EXPECT_EQ(TDllCollateHandler::Load(ModulePath("noexport").c_str()), nullptr);
    EXPECT_EQ(TDllCollateHandler::Load(ModulePath("missing").c_str()), nullptr);
}

TEST(Collation, CopyingMovesTheModule)
{
    std::unique_ptr<TDllCollateHandler> original(TDllCollateHandler::Load(ModulePath("reverse").c_str()));
    ASSERT_NE(original, nullptr);
    TDllCollateHandler copy(*original);
    original.reset();  // must not unload the module the copy now owns
    // The reversing module puts "a" after "b", so a positive result shows that the copy still
    // calls into it; byte order would give a negative one.
    EXPECT_GT(copy.Compare("a", "b"), 0);
}

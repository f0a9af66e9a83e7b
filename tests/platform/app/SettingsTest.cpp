/*
 * Checks the process-wide settings map and the reactions that storing certain keys sets off.
 * Storing the cheat code or the encryption key makes the map compare the deciphered code with
 * "computerid" and write "cheatmode", so the order in which a test stores the three keys decides
 * the result. A listener is told of a change once the map and those reactions are done. As the map
 * outlives a test, the fixture empties it before and after each one.
 */
#include "platform/app/Settings.h"

#include "core/base/DebugLog.h"
#include "core/prefs/TEncryption.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kKey[] = "kvrnoqtaMELD";
const char kComputerId[] = "A1B2C3D4E5F60718";

// The cheat code of a machine: its identifier enciphered in Base64 form.
std::string CheatCode(const char* key, const std::string& computerId)
{
    // Encrypt runs twice: with no output buffer it reports the size needed, then it fills a buffer
    // of that size. Returning through c_str() cuts the text at its first zero byte, so no padding
    // ends up in the code.
    TEncryption cipher(key);
    std::string text(size_t(cipher.Encrypt(computerId.data(), int(computerId.size()), nullptr, 0, true)), '\0');
    cipher.Encrypt(computerId.data(), int(computerId.size()), text.data(), int(text.size()), true);
    return text.c_str();
}

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() { ClearSettings(); }
    ~SettingsTest() override
    {
        // The listener is process-wide too. Resetting it here covers a test that ends before its
        // own reset, which would leave a pointer to a destroyed local object.
        SetSettingListener(nullptr);
        ClearSettings();
    }
};

// Records what it hears, with the map's value at that moment.
class TRecordingListener : public TSettingListener {
public:
    void OnSettingChanged(const TString& key, const TString& value) override
    {
        // The default "-" tells a mode that was never evaluated from one evaluated to "0".
        mHeard.push_back(std::string(key.CStr()) + "=" + value.CStr() + " cheatmode " +
                         GetSetting("cheatmode", "-").CStr());
        TSettingListener::OnSettingChanged(key, value);
    }
    std::vector<std::string> mHeard;
};

}  // namespace

TEST_F(SettingsTest, StoredValuesWinOverDefaultsAndFlagsAreNonZeroNumbers)
{
    // A stored empty string counts as present, so the default is not used.
    SetSetting("empty", "");
    EXPECT_STREQ(GetSetting("empty", "default").CStr(), "");
    EXPECT_STREQ(GetSetting("absent", "default").CStr(), "default");

    // The flag is the leading decimal number of the text: " 7" reads as 7, "yes" has no digits and
    // reads as 0, and "0x1" stops at the 'x' after reading 0.
    const struct {
        const char* value;
        bool enabled;
    } cases[] = {{"1", true},     {"2", true},    {"-1", true}, {" 7", true}, {"0", false},
                 {"yes", false},  {"true", false}, {"", false}, {"0x1", false}};
    for (const auto& c : cases) {
        SetSetting("flag", c.value);
        EXPECT_EQ(IsEnabled("flag"), c.enabled) << "'" << c.value << "'";
    }
    EXPECT_FALSE(IsEnabled("absent"));
}

TEST_F(SettingsTest, CheatModeIsOnOnlyForTheCodeOfThisMachine)
{
    // The comparison is exact, so an identifier in lower case fails. In the last row the
    // deciphered text and the identifier are both empty and hence equal, yet the mode must stay
    // "0".
    const struct {
        const char* name;
        std::string code;
        const char* computerId;
        const char* cheatMode;
    } cases[] = {
        {"code of this machine", CheatCode(kKey, kComputerId), kComputerId, "1"},
        {"code of another machine", CheatCode(kKey, "FFFFFFFFFFFFFFFF"), kComputerId, "0"},
        {"identifier in other case", CheatCode(kKey, "a1b2c3d4e5f60718"), kComputerId, "0"},
        {"code made with another key", CheatCode("zzzzzzzzzELD", kComputerId), kComputerId, "0"},
        {"undecipherable code", "!!!!", kComputerId, "0"},
        {"code of the empty text, no identifier yet", CheatCode(kKey, ""), "", "0"},
    };
    for (const auto& c : cases) {
        ClearSettings();
        // The identifier and the key go in before the code, because storing the code is what
        // triggers the comparison with them.
        SetSetting("computerid", c.computerId);
        SetSetting("encryptionkey", kKey);
        SetSetting("cheatcode", c.code.c_str());
        EXPECT_STREQ(GetSetting("cheatmode", "").CStr(), c.cheatMode) << c.name;
    }
}

TEST_F(SettingsTest, CheatModeIsEvaluatedWhenTheCodeOrTheKeyIsSet)
{
    const std::string code = CheatCode(kKey, kComputerId);
    SetSetting("encryptionkey", kKey);
    // The evaluation created the code's key, empty.
    EXPECT_STREQ(GetSetting("cheatcode", "X").CStr(), "");
    // With an empty code there is no verdict at all: "cheatmode" is absent, not "0".
    EXPECT_FALSE(HasSetting("cheatmode"));

    // Before the identifier exists the code matches nothing, and setting the
    // identifier alone does not re-evaluate.
    SetSetting("cheatcode", code.c_str());
    SetSetting("computerid", kComputerId);
    EXPECT_STREQ(GetSetting("cheatmode", "").CStr(), "0");
    // Storing the same code a second time is enough to evaluate it again, now against the
    // identifier.
    SetSetting("cheatcode", code.c_str());
    EXPECT_STREQ(GetSetting("cheatmode", "").CStr(), "1");

    // An empty code or key leaves the mode as it was.
    SetSetting("cheatcode", "");
    EXPECT_STREQ(GetSetting("cheatmode", "").CStr(), "1");
}

TEST_F(SettingsTest, LegacyLineWrapStaysOnOnceSetToAnyValue)
{
    // The value is not read as a number: "0" turns the mode on here, where IsEnabled would report
    // false.
    SetSetting("legacylinewrap", "0");
    EXPECT_TRUE(IsLegacyLineWrap());
    ClearSettings();
    SetSetting("legacylinewrap", "");
    EXPECT_TRUE(IsLegacyLineWrap());
}

TEST_F(SettingsTest, TheListenerHearsChangesAfterTheMapAndTheBuiltInReactions)
{
    TRecordingListener listener;
    SetSetting("before", "unheard");
    SetSettingListener(&listener);
    SetSetting("computerid", kComputerId);
    SetSetting("encryptionkey", kKey);
    SetSetting("cheatcode", CheatCode(kKey, kComputerId).c_str());
    // Only the leading digits count for the limit, so "12345abc" gives 12345 below, while the
    // listener gets the text unchanged.
    SetSetting("memorymax", "12345abc");
    SetSettingListener(nullptr);
    SetSetting("after", "unheard");

    const std::string code = CheatCode(kKey, kComputerId);
    // The write to "cheatmode" is not reported by itself. It shows up only as the value 1 already
    // in the map when "cheatcode" is heard.
    EXPECT_EQ(listener.mHeard, (std::vector<std::string>{
                                   std::string("computerid=") + kComputerId + " cheatmode -",
                                   std::string("encryptionkey=") + kKey + " cheatmode -",
                                   "cheatcode=" + code + " cheatmode 1",
                                   "memorymax=12345abc cheatmode 1",
                               }));
    EXPECT_EQ(GetMemoryLimitNote(), 12345);
}

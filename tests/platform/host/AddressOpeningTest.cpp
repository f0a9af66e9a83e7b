/*
 * Checks how a web address gets from OpenURL to a browser process. Two table tests cover the
 * decisions: IsWebAddress says whether an address may be opened, AddressOpener says which program
 * opens it. The other tests run the engine with small recording programs in a temporary folder in
 * place of the real browser, call OpenURL on the live platform and read back what was started. Log
 * lines and leftover files are looked at once the run has ended.
 */
#include "platform/app/EngineFixture.h"
#include "FakeHost.h"
#include "RecordingOpener.h"

#include "platform/host/HostMessages.h"
#include "platform/app/TPlatform.h"
#include "platform/host/WebAddress.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// The scheme matches in either case and something must follow the two slashes. Bytes above 0x7F
// pass, while a blank, tab, newline or 0x7F anywhere refuses the whole address.
TEST(WebAddressTest, OnlyHttpAndHttpsAddressesWithoutBlanksOrControlsAreOpened)
{
    const struct {
        const char* address;
        bool open;
    } cases[] = {
        {"http://example.invalid/", true},
        {"https://example.invalid/shop?item=5&x=%20", true},
        {"HTTPS://Example.invalid", true},
        {"http://example.invalid/caf\xc3\xa9", true},
        {"http://", false},
        {"https://", false},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.invalid/", false},
        {"mailto:someone@example.invalid", false},
        {"-h", false},
        {"example.invalid", false},
        {" http://example.invalid/", false},
        {"xhttp://example.invalid/", false},
        {"http://example.invalid/a b", false},
        {"http://example.invalid/\ttab", false},
        {"http://example.invalid/\nline", false},
        {"http://example.invalid/\x7f", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWebAddress(c.address), c.open) << c.address;
}

// The name after -host= counts only when embedded is true and the name is not empty; otherwise
// xdg-open is used. The name ends at a blank and is cut to 259 characters, as the 300 letter one
// shows.
TEST(WebAddressTest, TheHostsBrowserOpensAddressesOnlyInAHostWindow)
{
    const std::string longName(300, 'b');
    const struct {
        std::string commandLine;
        bool embedded;
        std::string opener;
    } cases[] = {
        {"-host=/opt/browser/run --x", true, "/opt/browser/run"},
        {"-wnd=5 -host=firefox", true, "firefox"},
        {"-host=/opt/browser/run", false, "xdg-open"},
        {"-wnd=5", true, "xdg-open"},
        {"-host= -kiv", true, "xdg-open"},
        {"-host=" + longName, true, longName.substr(0, 259)},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(AddressOpener(c.commandLine.c_str(), c.embedded).CStr(), c.opener.c_str()) << c.commandLine;
}

class AddressOpeningTest : public EngineTest {
protected:
    AddressOpeningTest() { mOpener.Write("hostbrowser"); }

    // The record is the program's name, the number of arguments, then the argument in brackets,
    // one per line. After a second OpenURL it holds only the later start.
    std::string Opened() { return mOpener.Opened(); }

    TRecordingOpener mOpener{mTemp};
};

TEST_F(AddressOpeningTest, TheAddressReachesTheOpenerAsOneArgumentThatNoShellHasSeen)
{
    // Had a shell read the address, the substitution, semicolon, pipe, backticks or redirection
    // would create the marker file. ${IFS} stands in for blanks, which IsWebAddress would refuse.
    const std::string marker = mTemp / "marker";
    const std::string address = "http://example.invalid/a?b=1&c=$(touch${IFS}" + marker + ");touch${IFS}" + marker +
                                "|`touch${IFS}" + marker + "`'\"*>" + marker;
    Run("", [&](TPlatform* platform) {
        ASSERT_TRUE(platform->OpenURL(address.c_str()));
        EXPECT_EQ(Opened(), "xdg-open\n1\n[" + address + "]\n");
    });
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(AddressOpeningTest, ARefusedAddressStartsNothing)
{
    Run("", [&](TPlatform* platform) {
        for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "--help", "http://a b"})
            EXPECT_FALSE(platform->OpenURL(address)) << address;
        // A good address comes last so that there is a record to read: it must show this start
        // alone.
        ASSERT_TRUE(platform->OpenURL("https://example.invalid/"));
        EXPECT_EQ(Opened(), "xdg-open\n1\n[https://example.invalid/]\n");
    });
    EXPECT_TRUE(LogHas("Address not opened (only http and https addresses are): file:///etc/passwd"));
}

TEST_F(AddressOpeningTest, AMissingOpenerIsReportedAsAFailure)
{
    Run("", [&](TPlatform* platform) {
        std::filesystem::remove(mTemp / "bin/xdg-open");
        // PATH is narrowed to the folder just emptied of xdg-open, so one installed on the machine
        // cannot be found instead.
        ScopedEnv path("PATH", mTemp / "bin");
        EXPECT_FALSE(platform->OpenURL("https://example.invalid/"));
    });
    EXPECT_TRUE(LogHas("Cannot start xdg-open"));
}

// A write to a pipe or socket whose reader has gone fails (EPIPE) instead of
// ending the game with SIGPIPE; the opener starts with the usual SIGPIPE.
TEST_F(AddressOpeningTest, APipeWithoutAReaderFailsQuietlyAndTheOpenerKeepsTheUsualSignal)
{
    // Replaces the recorder with a script that reports its own ignored signals: $$ is the shell's
    // process, not grep's. The rename at the end keeps a reader from seeing a half-written file.
    mTemp.Write("bin/xdg-open", "#!/bin/sh\n"
                                "grep '^SigIgn:' /proc/$$/status > \"$VL_TEST_OPENER_OUT.part\"\n"
                                "mv \"$VL_TEST_OPENER_OUT.part\" \"$VL_TEST_OPENER_OUT\"\n");
    Run("", [&](TPlatform* platform) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // With the read end closed, the write below raises SIGPIPE, which would end the test
        // process if it were not ignored.
        close(ends[0]);
        errno = 0;
        EXPECT_EQ(write(ends[1], "x", 1), -1);
        EXPECT_EQ(errno, EPIPE);
        close(ends[1]);

        ASSERT_TRUE(platform->OpenURL("http://example.invalid/"));
        const std::string ignored = Opened();
        ASSERT_EQ(ignored.rfind("SigIgn:", 0), 0u) << ignored;
        // The mask is hexadecimal and follows the seven characters of "SigIgn:"; stoull skips the
        // tab. Signal n is bit n - 1, so SIGPIPE, 13 on Linux, is 0x1000. An ignored signal stays
        // ignored across exec, so the bit is clear only if it was reset for the opener.
        const unsigned long long mask = std::stoull(ignored.substr(7), nullptr, 16);
        EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << ignored;
    });
}

TEST_F(AddressOpeningTest, InAHostWindowTheBrowserTheHostNamedOpensTheAddress)
{
    TFakeHost host;
    // Both switches are needed: without the host window, -host= would be passed over for xdg-open.
    // The name is given with its full path.
    Run(host.Switch() + " -host=" + (mTemp / "bin/hostbrowser"), [&](TPlatform* platform) {
        ASSERT_TRUE(platform->OpenURL("http://example.invalid/news"));
        EXPECT_EQ(Opened(), "hostbrowser\n1\n[http://example.invalid/news]\n");
    });
}

// No -host= is given, so xdg-open opens the address even though the page is hosted.
TEST_F(AddressOpeningTest, AFullScreenHostedPageIsMinimisedBeforeTheAddressOpens)
{
    TFakeHost host;
    Run("-pq=page " + host.Switch(), [&](TPlatform* platform) {
        ASSERT_TRUE(platform->OpenURL("http://example.invalid/1"));
        EXPECT_EQ(Opened(), "xdg-open\n1\n[http://example.invalid/1]\n");
        EXPECT_TRUE(host.Take().empty());  // the host was not full screen
        platform->SetFullScreen(true);
        ASSERT_TRUE(platform->OpenURL("http://example.invalid/2"));
        EXPECT_EQ(Opened(), "xdg-open\n1\n[http://example.invalid/2]\n");
        // Holds everything the host was sent since the empty Take above, SetFullScreen included.
        // The order matters: the user message with 1 comes before the minimise command.
        std::vector<THostRecord> asked = host.Take();
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].message, kHostUserMessage);
        EXPECT_EQ(asked[0].wParam, 1u);
        EXPECT_EQ(asked[1].message, kHostSysCommandMessage);
        EXPECT_EQ(asked[1].wParam, kHostMinimizeCommand);
    });
}

}  // namespace

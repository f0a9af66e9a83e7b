// The cross-promotion page built by a screen script and filled from
// "xsell/xsell.xml": its texts and link markup, the hidden slots, the
// centred buttons, and the addresses that LaunchGameLink opens.
#include "RecordingOpener.h"
#include "ScriptedWindowFixture.h"

#include "core/windows/TText.h"
#include "core/windows/TXSellWindow.h"

#include <string>

namespace {

// Writes a small XML file of games, builds a page from script text, runs SetupXSell on it and
// checks the child windows' visibility, text and rectangles. The XML must be in place before
// SetupXSell runs, and the page must exist before the script functions are called. LaunchGameLink
// then uses the addresses that setup stored, and the recording opener shows what was handed to the
// system. Everything on the page runs inside RunWindows, which supplies the window manager and
// display.
class XSellTest : public ScriptedWindowTest {
protected:
    // The page: eight description slots and buttons (slot n's button at
    // (100, 20n), 40 x 20), the web-site button, the centred lines and a logo.
    static TXSellWindow* Page(const char* name = "xsell", const std::string& placement = "")
    {
        // The placement text is pasted between other fields, so it must be empty or end with a
        // comma, as in "x = 60, y = 40, ".
        std::string layout = std::string("XSellWindow{ name = '") + name + "', " + placement + "w = 320, h = 240, ";
        for (int n = 1; n <= 8; ++n) {
            std::string y = std::to_string(20 * n);
            layout += "Text{ name = 'descrip" + std::to_string(n) + "', x = 150, y = " + y + ", w = 160, h = 18 }, ";
            layout += "Button{ name = 'xsellbutton" + std::to_string(n) + "', x = 100, y = " + y + ", w = 40, h = 20 }, ";
        }
        layout += "Button{ name = 'gamesite', x = 10, y = 200, w = 30, h = 10 }, "
                  "Text{ name = 'centertext1', x = 0, y = 0, w = 320, h = 18 }, "
                  "Text{ name = 'centertext2', x = 0, y = 200, w = 320, h = 18 }, "
                  "Window{ name = 'sitelogo', x = 50, y = 50, w = 11, h = 7 } }()";
        Build(layout);
        return Find<TXSellWindow>(name);
    }
    static bool Shown(TXSellWindow* page, const std::string& name)
    {
        // The name must belong to a window on the page, because the result is used without a null
        // check. A renamed slot can no longer be asked about under its old name.
        return page->FindChild(name.c_str(), -1)->GetFlags() & kWindowVisible;
    }
    static std::string Text(TXSellWindow* page, const std::string& name)
    {
        return WindowCast<TText>(page->FindChild(name.c_str(), -1))->GetText().CStr();
    }
    static TRect Rect(TXSellWindow* page, const std::string& name)
    {
        return page->FindChild(name.c_str(), -1)->GetRect();
    }
    // gameinfo elements with descriptions "Game n" and links "https://example.invalid/n".
    static std::string Games(int count)
    {
        // These entries have no linktext, so their descriptions carry no link markup. Their
        // addresses end in the entry's number, which shows which one was opened.
        std::string games;
        for (int n = 1; n <= count; ++n)
            games += "<gameinfo description=\"Game " + std::to_string(n) + "\" link=\"https://example.invalid/" +
                     std::to_string(n) + "\"/>";
        return games;
    }
    void WriteFile(const std::string& inside)
    {
        mTemp.Write("wd/assets/xsell/xsell.xml", "<?xml version=\"1.0\"?><xsell>" + inside + "</xsell>");
    }

    // The temporary directory belongs to the base class, so it is already constructed when the
    // opener receives it.
    TRecordingOpener mOpener{mTemp};
};

TEST_F(XSellTest, EntriesFillTheirSlotsAndTheRestAreHidden)
{
    // Only gameinfo elements take slots: the other element in between is skipped, so "Bake" lands
    // in slot 3 and not 4.
    WriteFile("<gameinfo description=\"Grow grapes\" linktext=\"Play now\" link=\"https://example.invalid/grapes\"/>"
              "<other description=\"not an entry\"/>"
              "<gameinfo description=\"Sail &amp; trade\" link=\"https://example.invalid/sail\"/>"
              "<gameinfo description=\"Bake\" linktext=\"\" link=\"\"/>"
              "<sitelink link=\"https://example.invalid/\"/>"
              "<centertext text1=\"More games\" text2=\"From us\"/>");
    RunWindows([](TWindowManager*) {
        TXSellWindow* page = Page();
        ASSERT_TRUE(page);
        Build("SetupXSell()");
        EXPECT_EQ(Text(page, "descrip1"), "Grow grapes <u><font color=\"003cff\"><a id='xsellbutton1'>Play now</a>"
                                          "</font></u>");
        // An address alone adds no link markup. This entry has one but no linktext, so the slot
        // shows only the description, with the XML entity decoded.
        EXPECT_EQ(Text(page, "descrip2"), "Sail & trade");
        EXPECT_EQ(Text(page, "descrip3"), "Bake");
        for (int n = 1; n <= 8; ++n) {
            EXPECT_EQ(Shown(page, "descrip" + std::to_string(n)), n <= 3) << n;
            EXPECT_EQ(Shown(page, "xsellbutton" + std::to_string(n)), n <= 3) << n;
        }
        EXPECT_TRUE(Shown(page, "gamesite"));
        EXPECT_EQ(Text(page, "centertext1"), "More games");
        EXPECT_EQ(Text(page, "centertext2"), "From us");
        EXPECT_STREQ(page->GetGameLink(2).CStr(), "https://example.invalid/sail");
        EXPECT_STREQ(page->GetSiteLink().CStr(), "https://example.invalid/");
    });
}

TEST_F(XSellTest, ButtonsAndLogosAreCentredOnTheirCornerAtEachSetup)
{
    WriteFile(Games(1) + "<sitelink link=\"https://example.invalid/\"/>");
    RunWindows([](TWindowManager*) {
        TXSellWindow* page = Page();
        Build("SetupXSell()");
        // A 40 x 20 button at (100, 20), a 30 x 10 one at (10, 200), an 11 x 7 logo at (50, 50).
        EXPECT_EQ(Rect(page, "xsellbutton1"), TRect(80, 10, 120, 30));
        // Hidden buttons are moved too: slot 7 has no entry, yet its corner goes from (100, 140)
        // to (80, 130).
        EXPECT_EQ(Rect(page, "xsellbutton7"), TRect(80, 130, 120, 150));
        // The eighth button is left out of the centring and keeps the corner (100, 160) from the
        // layout.
        EXPECT_EQ(Rect(page, "xsellbutton8"), TRect(100, 160, 140, 180));
        EXPECT_EQ(Rect(page, "gamesite"), TRect(-5, 195, 25, 205));
        // Odd sizes are halved rounding down: 11 / 2 = 5 and 7 / 2 = 3, so (50, 50) becomes (45,
        // 47).
        EXPECT_EQ(Rect(page, "sitelogo"), TRect(45, 47, 56, 54));
        EXPECT_EQ(Rect(page, "descrip1"), TRect(150, 20, 310, 38));
        // Setup shifts from the current position, not from the layout's, so a second run moves the
        // button another 20 left and 10 up, from (80, 10) to (60, 0).
        Build("SetupXSell()");
        EXPECT_EQ(Rect(page, "xsellbutton1"), TRect(60, 0, 100, 20));
    });
}

TEST_F(XSellTest, APageAwayFromTheScreensCornerCentresInItsOwnCoordinates)
{
    WriteFile(Games(1));
    RunWindows([](TWindowManager*) {
        TXSellWindow* page = Page("xsell", "x = 60, y = 40, ");
        Build("SetupXSell()");
        EXPECT_EQ(page->GetRect(), TRect(60, 40, 380, 280));
        // The same rectangle as for a page at the origin: the page's own offset of (60, 40) must
        // not enter the sum.
        EXPECT_EQ(Rect(page, "xsellbutton1"), TRect(80, 10, 120, 30));
    });
}

TEST_F(XSellTest, LaunchGameLinkOpensTheEntrysOrTheSitesAddressAndNothingElse)
{
    // Nine entries are more than the page can take, so this also covers the upper limit.
    WriteFile(Games(9) + "<sitelink link=\"https://example.invalid/site\"/>");
    RunWindows([this](TWindowManager*) {
        TXSellWindow* page = Page();
        // The seventh entry has no description window, but its address counts.
        page->FindChild("descrip7", -1)->SetName("elsewhere");
        Build("SetupXSell()");
        EXPECT_TRUE(Shown(page, "xsellbutton7"));
        // The eighth button stays hidden although the file has an eighth entry; seven is the last
        // number that gets one.
        EXPECT_FALSE(Shown(page, "xsellbutton8"));
        // Of these three calls only one may open anything, and that is the site's address; numbers
        // outside the entries must not reach the opener.
        for (const char* call : {"LaunchGameLink(8)", "LaunchGameLink(-1)", "LaunchGameLink(0)"})
            Build(call);
        EXPECT_EQ(mOpener.Opened(), "xdg-open\n1\n[https://example.invalid/site]\n");
        Build("LaunchGameLink(7)");
        EXPECT_EQ(mOpener.Opened(), "xdg-open\n1\n[https://example.invalid/7]\n");
        // Nothing is left over from the earlier calls, such as an address for entry 8.
        EXPECT_EQ(mOpener.Opened(300), "");
    });
}

TEST_F(XSellTest, WithoutFileEverySlotIsHiddenAndTheButtonsStillMove)
{
    RunWindows([](TWindowManager*) {
        TXSellWindow* page = Page();
        Build("SetupXSell()");
        for (int n = 1; n <= 8; ++n) {
            EXPECT_FALSE(Shown(page, "descrip" + std::to_string(n))) << n;
            EXPECT_FALSE(Shown(page, "xsellbutton" + std::to_string(n))) << n;
        }
        // With no file at all the site button keeps its visibility. It is hidden only when a file
        // was read that has no sitelink, as the next test shows.
        EXPECT_TRUE(Shown(page, "gamesite"));
        EXPECT_EQ(Rect(page, "xsellbutton1"), TRect(80, 10, 120, 30));
    });
}

TEST_F(XSellTest, WithoutSiteTheSiteButtonIsHiddenAndEmptyAddressesOpenNothing)
{
    WriteFile("<gameinfo description=\"No address\"/>");
    RunWindows([this](TWindowManager*) {
        TXSellWindow* page = Page();
        Build("SetupXSell()");
        EXPECT_TRUE(Shown(page, "descrip1"));
        EXPECT_FALSE(Shown(page, "gamesite"));
        // Entry 1 has no link attribute and the file has no sitelink, so both addresses are empty.
        Build("LaunchGameLink(1) LaunchGameLink(0)");
        EXPECT_EQ(mOpener.Opened(300), "");
        // An empty address is dropped quietly, without the log line about an address that was not
        // opened.
        EXPECT_FALSE(LogHas("Address not opened")) << LogText();
    });
}

TEST_F(XSellTest, TheNewestPageHasTheScriptFunctionsUntilItGoes)
{
    WriteFile(Games(1));
    RunWindows([](TWindowManager* manager) {
        TXSellWindow* first = Page("first");
        TXSellWindow* second = Page("second");
        // Both pages are alive here, and the global function acts on the one built last. The first
        // page therefore keeps an empty link.
        Build("SetupXSell()");
        EXPECT_STREQ(second->GetGameLink(1).CStr(), "https://example.invalid/1");
        EXPECT_TRUE(first->GetGameLink(1).IsEmpty());
        // The older page going leaves the newer one's functions.
        first->GetParent()->RemoveChild(first);
        manager->DeleteLater(first);
        // DeleteLater only queues the page; the idle event is what destroys it, so the script
        // globals can be checked only afterwards.
        Idle();
        EXPECT_EQ(Eval("type(SetupXSell)"), "function");
        second->GetParent()->RemoveChild(second);
        manager->DeleteLater(second);
        Idle();
        // The page that owns the functions takes both away with it; they do not fall back to an
        // earlier page.
        EXPECT_EQ(Eval("type(SetupXSell)"), "nil");
        EXPECT_EQ(Eval("type(LaunchGameLink)"), "nil");
    });
}

}  // namespace

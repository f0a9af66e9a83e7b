// The help book and its window in the running window system, over a small
// book of the test's own: the page table read from its file, the pages
// selected by key, the window's six script functions, pages that cannot be
// shown, and the window closed from its script.
#include "core/windows/ScriptedWindowFixture.h"

#include "shell/GameMain.h"
#include "shell/HelpPages.h"
#include "shell/THelp.h"

#include <string>
#include <vector>

namespace {

// Seven pages; "scene" twice (the first wins), "cellar" without a script.
const char kBook[] =
    "<?xml version=\"1.0\"?>\n"
    "<data>\n"
    "  <intro script=\"intro.lua\"/>\n"
    "  <scene script=\"scene.lua\"/>\n"
    "  <winery script=\"winery.lua\"/>\n"
    "  <scene script=\"harbour.lua\"/>\n"
    "  <cellar/>\n"
    "  <guild script=\"guild.lua\"/>\n"
    "  <supplier script=\"supplier.lua\"/>\n"
    "</data>\n";

const char* const kPageScripts[] = {"intro", "scene", "winery", "harbour", "guild", "supplier"};

// The window of the help dialog with its content box.
const char kHelpDialog[] =
    "MakeDialog{ HelpWindow{ Window{ name = 'frame', x = 0, y = 0, w = 300, h = 200,"
    "  Window{ name = 'help_content', x = 10, y = 10, w = 200, h = 150 } } } }";

class HelpWindowTest : public ScriptedWindowTest {
protected:
    HelpWindowTest()
    {
        mTemp.Write("wd/assets/data/helppages.xml", kBook);
        // Each page puts one window named after itself into the content.
        for (const char* page : kPageScripts)
            mTemp.Write(std::string("wd/assets/scripts/help/") + page + ".lua",
                        std::string("MakeDialog{ Window{ name = 'page_") + page + "', x = 0, y = 0, w = 10, h = 10 } }\n");
    }

    void RunHelp(const std::function<void()>& body)
    {
        RunWindows([&](TWindowManager*) {
            RegisterGameWindowTypes();
            FreeHelpPages();
            SetCurrentHelpPage(0);
            body();
            FreeHelpPages();
        });
    }
    static THelp* OpenHelp()
    {
        Build(kHelpDialog);
        return Find<THelp>("help_window");
    }
    // The names of the content window's children.
    static std::string Content(THelp* help)
    {
        std::string names;
        for (TWindow* child : help->GetContent()->GetChildren())
            names += (names.empty() ? "" : " ") + std::string(child->GetName().CStr());
        return names;
    }
};

TEST_F(HelpWindowTest, TheBookIsReadInOrderAndCountedAsTheScriptSeesIt)
{
    RunHelp([&] {
        LoadHelpPages();
        EXPECT_EQ(GetHelpPageCount(), 7);
        SelectHelpPage("intro");
        THelp* help = OpenHelp();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->GetName(), TString("help_window"));
        EXPECT_EQ(help->GetWidth(), 1024);
        EXPECT_EQ(Content(help), "page_intro");
        EXPECT_EQ(Eval("GetCurrentHelpPageString()"), "1/7");
        EXPECT_EQ(Eval("GetTotalHelpPages()"), "7");

        Build("SetHelpPage(6) ShowHelpPage()");
        EXPECT_EQ(Eval("GetCurrentHelpPageString()"), "7/7");
        EXPECT_EQ(Eval("GetHelpPage()"), "6");
        EXPECT_EQ(Content(help), "page_supplier");
    });
}

TEST_F(HelpWindowTest, KeysSelectTheirFirstPageAndAnUnknownKeyTheSecond)
{
    RunHelp([&] {
        LoadHelpPages();
        const struct {
            const char* key;
            int page;
        } cases[] = {
            {"winery", 2}, {"scene", 1}, {"supplier", 6}, {"worldmap", 1}, {"", 1}, {"intro", 0}, {"Guild", 1},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            SelectHelpPage(c.key);
            EXPECT_EQ(GetCurrentHelpPage(), c.page);
        }
        // Both pages of the key are in the book.
        SetCurrentHelpPage(3);
        THelp* help = OpenHelp();
        EXPECT_EQ(Content(help), "page_harbour");
    });
}

TEST_F(HelpWindowTest, APageWithoutAScriptLeavesTheContentEmptyWithOneLogLine)
{
    RunHelp([&] {
        LoadHelpPages();
        SelectHelpPage("scene");
        THelp* help = OpenHelp();
        EXPECT_EQ(Content(help), "page_scene");
        SelectHelpPage("cellar");
        Build("ShowHelpPage()");
        Idle();
        EXPECT_EQ(Content(help), "");
        const std::string log = LogText();
        size_t first = log.find("help page 4 names no script");
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(log.find("help page 4", first + 1), std::string::npos);
    });
}

TEST_F(HelpWindowTest, PagesOutsideTheBookShowNothing)
{
    RunHelp([&] {
        LoadHelpPages();
        THelp* help = OpenHelp();
        ASSERT_EQ(Content(help), "page_intro");
        for (int page : {7, -1, 1000000}) {
            SCOPED_TRACE(page);
            Build("SetHelpPage(" + std::to_string(page) + ") ShowHelpPage()");
            EXPECT_EQ(Content(help), "");
        }
        // A book freed by the career's end has no pages at all.
        FreeHelpPages();
        Build("SetHelpPage(0) ShowHelpPage()");
        EXPECT_EQ(Content(help), "");
        EXPECT_EQ(Eval("GetCurrentHelpPageString()"), "1/0");
        // Loading does not move the current page.
        Build("SetHelpPage(5)");
        LoadHelpPages();
        EXPECT_EQ(GetCurrentHelpPage(), 5);
    });
}

TEST_F(HelpWindowTest, AClosedWindowShowsNoMorePagesAndItsFunctionsGoWithIt)
{
    RunHelp([&] {
        LoadHelpPages();
        THelp* help = OpenHelp();
        ASSERT_NE(help, nullptr);
        Build("CloseHelpWindow() SetHelpPage(2) ShowHelpPage()");
        EXPECT_TRUE(help->GetChildren().empty());
        EXPECT_EQ(help->GetContent(), nullptr);
        EXPECT_EQ(help->GetParent(), nullptr);
        // The window goes before the next event's work.
        Idle();
        EXPECT_EQ(Find<THelp>("help_window"), nullptr);
        for (const char* name : {"SetHelpPage", "GetHelpPage", "GetTotalHelpPages", "ShowHelpPage", "CloseHelpWindow",
                                 "GetCurrentHelpPageString"})
            EXPECT_EQ(Eval(std::string("type(") + name + ")"), "nil") << name;
    });
}

}  // namespace

// The help book as the build made it, in the running engine at the game's
// screen size: the dialog opens at the page the game selected, every page's
// script builds its title, picture and text, and Next and Back turn the
// pages with the counter.
#include "core/windows/WindowFixture.h"
#include "game/GameScreenshot.h"

#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "shell/GameMain.h"
#include "shell/HelpPages.h"
#include "shell/THelp.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class HelpContentTest : public WindowTest {
protected:
    HelpContentTest()
    {
        std::filesystem::remove_all(mTemp / "wd/assets");
        std::filesystem::create_directory_symlink(VL_ASSET_DIR, mTemp / "wd/assets");
    }

    static TWindow* Top(const char* name)
    {
        return TWindowManager::GetInstance()->GetTopModal()->FindChild(name, -1);
    }
    static std::string TextOf(const char* name)
    {
        TText* text = WindowCast<TText>(Top(name));
        return text ? text->GetText().CStr() : "<none>";
    }
    static void ClickOn(const char* name)
    {
        TWindow* button = Top(name);
        ASSERT_NE(button, nullptr) << name;
        const TPoint centre = button->ClientToScreen(TPoint{button->GetWidth() / 2, button->GetHeight() / 2});
        Send(kEventMouseMove, centre.x, centre.y);
        Send(kEventMouseDown, centre.x, centre.y);
        Send(kEventMouseUp, centre.x, centre.y);
        Idle();
    }
    static bool Overlap(TWindow* a, TWindow* b)
    {
        const TPoint at = a->ClientToScreen(TPoint{0, 0}), bt = b->ClientToScreen(TPoint{0, 0});
        return at.x < bt.x + b->GetWidth() && bt.x < at.x + a->GetWidth() && at.y < bt.y + b->GetHeight() &&
               bt.y < at.y + a->GetHeight();
    }
    static void KeepScreenshot(const char* name) { KeepGameScreenshot(name, kScreenWidth); }
};

TEST_F(HelpContentTest, TheBookOpensAtTheSelectedPageAndTurnsItsPages)
{
    RunWindows([&](TWindowManager*) {
        // The fixture made the root screen at its own small size; a later
        // display keeps the screen it finds, so it is sized here.
        TPlatform::GetInstance()->SetDisplay(kScreenWidth, kScreenHeight, false);
        TWindowManager::GetInstance()->GetScreen()->Resize(kScreenWidth, kScreenHeight);
        RegisterGameWindowTypes();
        // The game's main script waits for messages, as the title screen's does.
        TWindowManager* manager = TWindowManager::GetInstance();
        ASSERT_TRUE(manager->RunScriptString(manager->GetScreen(),
                                             "return function() while true do WaitForMessage() end end"));
        LoadHelpPages();
        const int pages = GetHelpPageCount();
        ASSERT_GE(pages, 7);
        const std::string of = "/" + std::to_string(pages);

        SelectHelpPage("winery");
        OpenHelpWindow();
        THelp* help = WindowCast<THelp>(Top("help_window"));
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(TextOf("help_pagecount"), "3" + of);
        KeepScreenshot("help-book.png");
        // The counter stands clear of the buttons, where the player can read it.
        for (const char* button : {"help_previous", "help_close", "help_next"})
            EXPECT_FALSE(Overlap(Top("help_pagecount"), Top(button))) << button;

        ClickOn("help_next");
        EXPECT_EQ(TextOf("help_pagecount"), "4" + of);
        EXPECT_EQ(GetCurrentHelpPage(), 3);
        ClickOn("help_previous");
        ClickOn("help_previous");
        EXPECT_EQ(TextOf("help_pagecount"), "2" + of);

        // Every page shows its title, its picture and its paragraphs.
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE(page);
            SetCurrentHelpPage(page);
            help->ShowHelpPage();
            TImage* picture = WindowCast<TImage>(help->GetContent()->FindChild("help_picture", -1));
            ASSERT_NE(picture, nullptr);
            EXPECT_NE(picture->GetTexture(), nullptr);
            EXPECT_NE(TextOf("help_page_title"), "<none>");
            EXPECT_NE(help->GetContent()->FindChild("help_text_2", -1), nullptr);
        }
        const std::string log = LogText();
        for (const char* fault : {"Lua error", "Failed to find", "#####", "Error loading"})
            EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;

        ClickOn("help_close");
        EXPECT_EQ(Top("help_window"), nullptr);
        FreeHelpPages();
    });
}

}  // namespace

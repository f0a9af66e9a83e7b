// The tab bar in the running window system: which page is shown and told
// so, in which order, which buttons show, the names of the career's tabs,
// and a click on a tab's button.
#include "core/windows/ScriptedWindowFixture.h"

#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "platform/renderer/TTexture.h"
#include "shell/widgets/CTabGroup.h"
#include "shell/widgets/CTabWindow.h"

#include <string>
#include <vector>

namespace {

using TLog = std::vector<std::string>;

// A page that notes each time it is told, with the pages visible then.
class RecordingPage : public CTabWindow {
public:
    RecordingPage(TLog& log, int index, const std::vector<RecordingPage*>& pages)
        : mLog(log), mIndex(index), mPages(pages)
    {
    }
    void OnTabShown(bool shown) override
    {
        std::string line = std::to_string(mIndex) + (shown ? " shown; visible:" : " hidden; visible:");
        for (const RecordingPage* page : mPages)
            if (page->GetFlags() & kWindowVisible)
                line += " " + std::to_string(page->mIndex);
        mLog.push_back(line);
    }

private:
    TLog& mLog;
    int mIndex;
    const std::vector<RecordingPage*>& mPages;
};

class TabGroupTest : public ScriptedWindowTest {
protected:
    // A group of four tabs in the top layer, each button a 20 x 10 picture
    // side by side from (0, 0); the first `tabs` tabs are added in order.
    CTabGroup* BuildGroup(int tabs = 4)
    {
        auto* group = new CTabGroup(4);
        TWindowManager::GetInstance()->GetTopModal()->AddChild(group, true);
        for (int i = 0; i < tabs; ++i) {
            mPages.push_back(new RecordingPage(mLog, i, mPages));
            group->AddTab(i, MakeButton(i), mPages.back());
        }
        return group;
    }
    static TButton* MakeButton(int index)
    {
        auto* button = new TButton();
        button->SetName(TString::Format("tab%d", index));
        auto* picture = new TImage(true);
        picture->SetTexture(TTexture::Get("buttons/up.png", 0), 1.0f);
        button->SelectLayer(kAllLayers);
        button->AddChild(picture, true);
        button->FitToChildren();
        button->MoveTo(20 * index, 0);
        return button;
    }
    static bool Visible(TWindow* window) { return (window->GetFlags() & kWindowVisible) != 0; }
    // Which buttons and pages show, as "b:0111 p:1000".
    static std::string Shown(CTabGroup* group)
    {
        std::string buttons, pages;
        for (int i = 0; i < group->GetTabCount(); ++i) {
            buttons += Visible(group->GetButton(i)) ? '1' : '0';
            pages += Visible(group->GetPage(i)) ? '1' : '0';
        }
        return "b:" + buttons + " p:" + pages;
    }

    TLog mLog;
    std::vector<RecordingPage*> mPages;
};

TEST_F(TabGroupTest, AddingFourTabsSelectsTheFirstWithItsButtonHidden)
{
    RunWindows([&](TWindowManager*) {
        CTabGroup* group = BuildGroup();
        EXPECT_EQ(group->GetSelectedTab(), 0);
        EXPECT_EQ(Shown(group), "b:0111 p:1000");
        // The first page was told while the bar was being built, once.
        EXPECT_EQ(mLog, TLog({"0 shown; visible: 0"}));
        EXPECT_EQ(std::string(group->GetSelectedTabName().CStr()), "goals");
        // The group encloses its buttons.
        EXPECT_GE(group->GetWidth(), 80);
        EXPECT_GE(group->GetHeight(), 10);
    });
}

TEST_F(TabGroupTest, SwitchingHidesAndTellsTheOldPageBeforeTheNewOneIsShown)
{
    RunWindows([&](TWindowManager*) {
        CTabGroup* group = BuildGroup();
        mLog.clear();
        group->SelectTab(2);
        // Page 0 hears "hidden" while still visible, and is hidden by the
        // time page 2 hears "shown".
        EXPECT_EQ(mLog, TLog({"0 hidden; visible: 0", "2 shown; visible: 2"}));
        EXPECT_EQ(Shown(group), "b:1101 p:0010");
        EXPECT_EQ(std::string(group->GetSelectedTabName().CStr()), "inventory");

        mLog.clear();
        group->SelectTab(2);
        EXPECT_TRUE(mLog.empty());
        EXPECT_EQ(Shown(group), "b:1101 p:0010");
    });
}

TEST_F(TabGroupTest, TabsAreSelectedByTheCareersNamesAndOtherNamesChangeNothing)
{
    RunWindows([&](TWindowManager*) {
        CTabGroup* group = BuildGroup();
        const struct {
            const char* name;
            int selected;  // afterwards
        } cases[] = {
            {"wineries", 3}, {"blends", 1}, {"Goals", 1}, {"", 1}, {"cellar", 1}, {"goals", 0}, {"inventory", 2},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            group->SelectTabByName(c.name);
            EXPECT_EQ(group->GetSelectedTab(), c.selected);
        }
    });
}

TEST_F(TabGroupTest, NothingIsSelectedBeforeTheFirstTabAndIndicesOutsideTheGroupAreRefused)
{
    RunWindows([&](TWindowManager*) {
        CTabGroup* group = BuildGroup(0);
        EXPECT_EQ(group->GetSelectedTab(), -1);
        EXPECT_EQ(std::string(group->GetSelectedTabName().CStr()), "");

        auto* page = new RecordingPage(mLog, 4, mPages);
        TButton* button = MakeButton(4);
        group->AddTab(4, button, page);
        EXPECT_EQ(group->GetSelectedTab(), -1);
        EXPECT_TRUE(group->GetChildren().empty());
        delete button;
        delete page;

        group->AddTab(1, MakeButton(1), new RecordingPage(mLog, 1, mPages));
        for (int index : {-1, 4, 100}) {
            group->SelectTab(index);
            EXPECT_EQ(group->GetSelectedTab(), 1) << index;
        }
        EXPECT_TRUE(LogHas("no tab 4 in a group of 4"));
    });
}

TEST_F(TabGroupTest, ClickingATabsButtonShowsItsPage)
{
    RunWindows([&](TWindowManager*) {
        CTabGroup* group = BuildGroup();
        mLog.clear();
        Click(65, 5);
        EXPECT_EQ(group->GetSelectedTab(), 3);
        EXPECT_EQ(mLog, TLog({"0 hidden; visible: 0", "3 shown; visible: 3"}));
        EXPECT_EQ(Shown(group), "b:1110 p:0001");
        // The hidden button of the selected tab takes no click.
        mLog.clear();
        Click(65, 5);
        EXPECT_TRUE(mLog.empty());
        Click(5, 5);
        EXPECT_EQ(group->GetSelectedTab(), 0);
    });
}

}  // namespace

// The country scene over the game's built content: which buildings stand
// (owned or unlocked winery, the guild in a career only, the port without
// "lock_travel"), the arrival hints of those that stand, the sky's cycle,
// the winery's offer or refusal at the price, the purchase and what it
// refuses, and the buildings' labels.
#include "SceneFixture.h"

#include "career/TSceneBuilding.h"
#include "core/base/TMessage.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "state/GameMessages.h"
#include "state/TPlayerState.h"
#include "state/TWinery.h"

namespace {

// Italy's winery costs this in the game's data.
constexpr int kItalyPrice = 1500;

// The tests build scenes directly instead of stepping the career to one, so they can set the
// player's wineries, items and money first and choose the country. A test that replaces a scene
// takes the old one out of the career and deletes it.
class SceneWindowTest : public SceneTest {
protected:
    // A scene of the career, built for the country.
    static TSceneWindow* BuildScene(TCarreer* career, const char* country)
    {
        auto* scene = new TSceneWindow();
        career->AddChild(scene, true);
        scene->Build(country);
        return scene;
    }
    static std::vector<std::string> Buildings(TSceneWindow* scene)
    {
        // The result follows the order of this list, not the order in which the scene made its
        // buildings, so expected lists must use the same order.
        std::vector<std::string> names;
        for (const char* building : {"winery", "cellar", "guild", "supplier", "port"})
            if (scene->GetBuilding(building))
                names.push_back(building);
        return names;
    }
    static bool Has(TWindow* root, const char* name) { return root->FindChild(name, -1) != nullptr; }
    static void Click(TSceneWindow* scene, const char* button)
    {
        // Sends the scene the message of a button press directly, so the winery's click can be
        // tested without finding the button or moving the mouse.
        scene->SendMessage(new TMessage(kButtonPress, button));
    }
};

TEST_F(SceneWindowTest, TheBuildingsThatStandAndTheirHints)
{
    RunCareer([&] {
        // A career whose Italian winery is not for sale.
        TCarreer* career = StartInItaly([](std::string& save) {
            ReplaceOnce(save, "<winery>italy</winery>", "");
        });
        TPlayerState* player = GetPlayerState();
        // Had the career started with this winery, the building would stand and the first case
        // would prove nothing.
        ASSERT_FALSE(player->OwnsWinery("italy"));

        // Neither owned nor unlocked: no winery, and no hint of one.
        TSceneWindow* scene = BuildScene(career, "italy");
        EXPECT_EQ(Buildings(scene), (std::vector<std::string>{"cellar", "guild", "supplier", "port"}));
        // The scene is 794 - 26 = 768 high, exactly the height of its background. The background's
        // own rectangle starts at 0, 0 because it is relative to the scene.
        EXPECT_EQ(scene->GetRect(), TRect(0, 26, 1024, 794));
        EXPECT_EQ(scene->GetBackground()->GetRect(), TRect(0, 0, 1024, 768));
        EXPECT_STREQ(scene->GetNameText()->GetLayout()->GetText().CStr(), "Italy");
        for (const char* button : {"show_cellar", "show_guild", "show_supplier", "show_worldmap"})
            EXPECT_TRUE(Has(scene, button)) << button;
        // The hints come from a call of their own after Build, so they can only be looked for from
        // here on.
        scene->BuildTooltips();
        EXPECT_FALSE(Has(scene, "winery_tooltip"));
        EXPECT_FALSE(Has(scene, "winery"));
        for (const char* hint : {"guild_tooltip", "guild", "port_tooltip", "port"})
            EXPECT_TRUE(Has(scene->GetBackground(), hint)) << hint;
        // The scene leaves the career before it is deleted, so the career's list of children holds
        // no freed window when the next scene is added.
        career->RemoveChild(scene);
        delete scene;

        // Unlocked, in free play, locked in: the winery, no guild, no port.
        player->UnlockWinery("italy");
        player->GiveItem("lock_travel");
        SetGameMode(kFreeMode);
        scene = BuildScene(career, "italy");
        EXPECT_EQ(Buildings(scene), (std::vector<std::string>{"winery", "cellar", "supplier"}));
        scene->BuildTooltips();
        EXPECT_TRUE(Has(scene->GetBackground(), "winery_tooltip"));
        for (const char* hint : {"guild_tooltip", "guild", "port_tooltip", "port"})
            EXPECT_FALSE(Has(scene, hint)) << hint;
        career->RemoveChild(scene);
        delete scene;

        // The item gone, the port stands again at the next building.
        player->RemoveItem("lock_travel");
        scene = BuildScene(career, "italy");
        // The game is still in free mode here, so only the port is asked for; the guild would
        // still be absent.
        EXPECT_NE(scene->GetBuilding("port"), nullptr);
        career->RemoveChild(scene);
        delete scene;
    });
    EXPECT_FALSE(LogHas("#####"));
    // The missing first letter lets this match both "Error" and "error".
    EXPECT_FALSE(LogHas("rror"));
}

TEST_F(SceneWindowTest, TheSkyScrollsACycleOf8193TicksAndTheHalvesTakeTurnsToWrap)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly();
        TSceneWindow* scene = BuildScene(career, "italy");
        // 1024 units in 8192 ticks is an eighth of a unit a tick, which a float holds exactly, so
        // the positions can be compared without a tolerance.
        for (int tick = 0; tick < 8192; ++tick)
            scene->OnTimer();
        EXPECT_EQ(scene->GetSkyX(0), -1024.0f);
        EXPECT_EQ(scene->GetSkyX(1), 0.0f);
        EXPECT_EQ(scene->GetScroll(), 1024.0f);
        // The wrapping tick moves nothing else.
        scene->OnTimer();
        // Tick 8193 moves the first half from -1024 to 1024, behind the second, which stays at 0.
        // The scroll returns to 0 in the same tick.
        EXPECT_EQ(scene->GetSkyX(0), 1024.0f);
        EXPECT_EQ(scene->GetSkyX(1), 0.0f);
        EXPECT_EQ(scene->GetScroll(), 0.0f);
        for (int tick = 0; tick < 8193; ++tick)
            scene->OnTimer();
        // In the second cycle the second half goes from 0 to -1024 and then wraps, while the first
        // comes from 1024 to 0. Each half therefore wraps every other cycle, once in 2 x 8193 =
        // 16386 ticks.
        EXPECT_EQ(scene->GetSkyX(0), 0.0f);
        EXPECT_EQ(scene->GetSkyX(1), 1024.0f) << "the second half's turn";
    });
}

TEST_F(SceneWindowTest, TheWineryIsOfferedAtItsPriceAndRefusedOneBelow)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly();
        // The tests that open dialogs or call scene functions from a script start the message
        // loop; those that only build and inspect a scene do not.
        StartMessageLoop();
        TPlayerState* player = GetPlayerState();
        player->UnlockWinery("italy");
        TSceneWindow* scene = BuildScene(career, "italy");
        // Building the scene does not read the price, so the text still says $0. The click on the
        // winery reads it.
        EXPECT_EQ(std::string(scene->GetOfferText().CStr()), "This winery can be yours for $0. Will you buy it?");

        // 1499 and 1500 are the two sides of the limit: one below is refused, and the exact price
        // is enough.
        player->SetMoney(kItalyPrice - 1);
        Click(scene, "show_winery");
        EXPECT_EQ(TopDialog(), "scripts/cantbuy.lua");
        EXPECT_EQ(Eval("gDialogTable.title"), "nomoney_title");
        // The refusal must be closed before the next click, or TopDialog could still report it.
        Answer("ok");
        EXPECT_EQ(TopDialog(), "");

        player->SetMoney(kItalyPrice);
        Click(scene, "show_winery");
        EXPECT_EQ(TopDialog(), "scripts/question.lua");
        EXPECT_EQ(Eval("gDialogTable.body"), "#This winery can be yours for $1500. Will you buy it?");
        EXPECT_EQ(std::string(scene->GetNomoneyText().CStr()),
                  "This winery costs $1500. Come back when you have saved enough.");
        Answer("yes");
        EXPECT_TRUE(player->OwnsWinery("italy"));
        // 1500 - 1500 = 0: the whole price is taken, and having nothing left is allowed.
        EXPECT_EQ(player->GetMoney(), 0);
        EXPECT_EQ(career->GetStateIndex(), TCarreer::kViewWinery) << "the new winery's screen next";

        // Owned: the click opens it.
        career->SetStateIndex(TCarreer::kViewingScene);
        Click(scene, "show_winery");
        EXPECT_EQ(career->GetStateIndex(), TCarreer::kViewWinery);
        EXPECT_EQ(TopDialog(), "");
    });
}

TEST_F(SceneWindowTest, TheSixthWineryEarnsTheAwardOnce)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly();
        StartMessageLoop();
        TPlayerState* player = GetPlayerState();
        // These five are put in place without a purchase, so the player has five wineries and
        // Italy's becomes the sixth.
        for (const char* other : {"france", "germany", "portugal", "south_africa", "spain"})
            player->LoadWineryDefinition(other, new TWinery());
        player->UnlockWinery("italy");
        player->SetMoney(100000);
        TSceneWindow* scene = BuildScene(career, "italy");
        Click(scene, "show_winery");
        // Declining buys nothing, but the click has read the price and the scene keeps it. The
        // direct BuyWinery call below depends on that.
        Answer("no");
        EXPECT_FALSE(player->IsQuantityAwardPending());
        scene->BuyWinery();
        EXPECT_EQ(player->GetWineries().size(), 6u);
        EXPECT_TRUE(player->IsQuantityAwardPending());
        EXPECT_EQ(player->GetMoney(), 100000 - kItalyPrice);

        // Cleared by hand, so that if the flag were set again it would show.
        player->SetQuantityAwardPending(false);
        player->UnlockWinery("greece");
        // The price belongs to the scene that read it. Italy's was read by a click, but this new
        // scene has had none, so its purchase stops although 98500 is left to spend.
        TSceneWindow* greek = BuildScene(career, "greece");
        greek->BuyWinery();
        EXPECT_FALSE(player->IsQuantityAwardPending()) << "no price was read: nothing bought";
    });
}

TEST_F(SceneWindowTest, APurchaseTheOfferDidNotMakeIsRefused)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly();
        StartMessageLoop();
        TPlayerState* player = GetPlayerState();
        player->UnlockWinery("italy");
        // More than the price, so the first refusal cannot be for lack of money.
        player->SetMoney(5000);
        TSceneWindow* scene = BuildScene(career, "italy");

        // No price read yet: a script that calls buyWinery gets nothing.
        Build("buyWinery()");
        EXPECT_FALSE(player->OwnsWinery("italy"));
        EXPECT_EQ(player->GetMoney(), 5000);
        EXPECT_TRUE(LogHas("no price was read for italy"));

        // The price read, then the money spent elsewhere.
        Click(scene, "show_winery");
        Answer("no");
        // The offer was made while 5000 was there. The purchase has to compare the money again
        // when it is called, not rely on the check made at the click.
        player->SetMoney(kItalyPrice - 1);
        Build("buyWinery()");
        EXPECT_FALSE(player->OwnsWinery("italy"));
        EXPECT_EQ(player->GetMoney(), kItalyPrice - 1);

        // Bought once; a second call buys nothing more.
        player->SetMoney(5000);
        // No new click is needed: the price read earlier still serves, and 5000 - 1500 leaves
        // 3500.
        Build("buyWinery()");
        ASSERT_TRUE(player->OwnsWinery("italy"));
        TWinery* bought = player->FindWinery("italy");
        Build("buyWinery()");
        // The same pointer shows that the second call did not put a fresh winery in place of the
        // first. The 3500 left would have paid for another, so it is ownership that refuses it.
        EXPECT_EQ(player->FindWinery("italy"), bought);
        EXPECT_EQ(player->GetMoney(), 5000 - kItalyPrice);
        EXPECT_TRUE(LogHas("the winery of italy is owned already"));

        // The scene's functions go with it.
        career->RemoveChild(scene);
        delete scene;
        // The script function acts on the scene, so it must be gone once the scene is deleted;
        // otherwise a later script could call into a freed window.
        EXPECT_EQ(Eval("type(buyWinery)"), "nil");
    });
}

TEST_F(SceneWindowTest, ABuildingsLabelIsOneWindowTheSizeOfItsPicture)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly();
        TSceneWindow* scene = BuildScene(career, "italy");
        TSceneBuilding* cellar = scene->GetBuilding("cellar");
        ASSERT_NE(cellar, nullptr);
        TWindow* label = cellar->GetTooltip();
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->GetName().CStr(), "tooltipwindow");
        EXPECT_EQ(label->GetRect(), TRect(0, 0, 180, 44));
        // The label nests three deep with one child at each level: the window, its picture, then
        // the text. The text has the same 180 by 44 rectangle as the window.
        ASSERT_EQ(label->GetChildren().size(), 1u);
        TWindow* picture = label->GetChildren().front();
        ASSERT_EQ(picture->GetChildren().size(), 1u);
        auto* text = WindowCast<TText>(picture->GetChildren().front());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetRect(), TRect(0, 0, 180, 44));
        // The text only has to contain the word, so anything the layout keeps around it does not
        // matter.
        EXPECT_NE(std::string(text->GetLayout()->GetText().CStr()).find("Cellar"), std::string::npos);

        // Hover, leave, hover: the same label each time, in the scene.
        for (int hover = 0; hover < 2; ++hover) {
            cellar->OnMouseMove(TPoint{600, 300});
            EXPECT_EQ(label->GetParent(), scene);
            // The pointer was taken before the first hover, so the second round fails if leaving
            // replaced the label or hovering made a new one.
            EXPECT_EQ(cellar->GetTooltip(), label);
            cellar->OnMouseLeave();
        }
    });
}

}  // namespace

// The world map in the running engine, on the game's own map, pictures,
// scripts and strings: the places as the player has unlocked them (faint
// and without a stamp while locked), the tickets from the current scene,
// the markers of open requests, the clicks that close the map, the ticket
// bought with exactly the money there is or refused, the journey's 101
// ticks with the dial and the arrival, and the stuck player's free trip.
#include "HudFixture.h"

#include "career/SceneTextures.h"
#include "career/TWorldMapWindow.h"
#include "platform/app/TStringTable.h"
#include "core/animation/TAnimatedSprite.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TText.h"
#include "minigames/TClockDial.h"
#include "shell/widgets/TBlockerWindow.h"
#include "shell/widgets/TSpriteButton.h"
#include "state/GameMessages.h"
#include "state/TGameCalendar.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// On the build's content (the HUD's fixture links it all in).
class WorldMapTest : public HudTest {
protected:
    // Ann's career in Italy with the money; France and Germany unlocked,
    // Portugal and South Africa not. France's first request is new,
    // Germany's accepted, Italy's fulfilled.
    static TCarreer* StartInItaly(int money)
    {
        MakeProfile("Ann");
        TCarreer* career = StartCareer();
        auto& countries = GetPlayerState()->GetCountries();
        countries["italy"].mRequests = {{"italy_done", kRequestFulfilled}};
        countries["france"].mRequests = {{"france_first", kRequestAvailable}};
        countries["germany"].mRequests = {{"germany_first", kRequestAccepted}, {"germany_next", kRequestAvailable}};
        GetPlayerState()->SetMoney(money);
        career->SetScene("italy");
        return career;
    }

    // The map of the place, as the career opens it, in a layer of its own
    // above the career's: what the map sends goes on to the window script.
    static TWorldMapWindow* OpenMap(const char* place, bool travelHint = false)
    {
        auto* map = new TWorldMapWindow();
        map->SetCurrentPlace(place);
        if (travelHint)
            map->SetTravelHint();
        auto* layer = new TModalWindow();
        layer->Resize(1024, 768);
        TWindowManager::GetInstance()->PushModal(layer);
        EXPECT_TRUE(layer->AddChild(map, true));
        return map;
    }
    static void CloseMap(TWorldMapWindow* map)
    {
        TWindowManager::GetInstance()->DoPopModal(map->GetParent()->GetIdString());
        TWindowManager::GetInstance()->FlushDeletes();
    }

    static TSpriteButton* Stamp(TWorldMapWindow* map, const char* place)
    {
        return WindowCast<TSpriteButton>(map->GetStampLayer()->FindChild(place, 1));
    }
    // The texts of a stamp's ticket, in the order they were added.
    static std::vector<std::string> TicketTexts(TSpriteButton* stamp)
    {
        std::vector<std::string> texts;
        TWindow* picture = stamp->GetTooltip()->FindChild("ticket", 1);
        for (auto it = picture->GetChildren().rbegin(); it != picture->GetChildren().rend(); ++it)
            if (auto* text = WindowCast<TText>(*it))
                texts.push_back(text->GetLayout()->GetText().CStr());
        return texts;
    }
    static TText* PriceText(TSpriteButton* stamp)
    {
        return WindowCast<TText>(stamp->GetTooltip()->FindChild("ticket", 1)->GetChildren().back());
    }
    static void Press(TWorldMapWindow* map, const char* name)
    {
        TWindow* from = Stamp(map, name);
        (from ? from : map)->SendMessage(new TMessage(kButtonPress, name));
    }
    static void Tick()
    {
        Advance(TWorldMapWindow::kTickMs);
        Idle();
    }
    // The game messages the map sent that reached the window script.
    static std::string GameMessages()
    {
        std::string all = ScriptQueue(), found;
        size_t at = 0;
        while ((at = all.find("100", at)) != std::string::npos) {
            size_t end = all.find(';', at);
            found += (found.empty() ? "" : "; ") + all.substr(at, end == std::string::npos ? end : end - at);
            at = end == std::string::npos ? all.size() : end;
        }
        return found;
    }
    // The scene pictures held now are the country's, and there are some.
    static bool HoldsOnlyScenesOf(const std::string& country)
    {
        const std::vector<TString> held = HeldSceneTextures();
        for (const TString& name : held)
            if (std::string(name.CStr()).find("/" + country) == std::string::npos)
                return false;
        return !held.empty();
    }
    static std::string Label(const char* label)
    {
        return TPlatform::GetInstance()->GetStringTable()->GetString(label).CStr();
    }
};

TEST_F(WorldMapTest, LockedPlacesAreFaintAndUnlockedOnesHaveStampsTicketsAndMarkers)
{
    RunCareer([&] {
        StartInItaly(2500);
        TWorldMapWindow* map = OpenMap("italy");
        ASSERT_NE(map->GetCloseButton(), nullptr);

        // Five country pictures, the locked ones at alpha 0.3.
        ASSERT_EQ(map->GetCountryLayer()->GetChildren().size(), 5u);
        int faint = 0;
        for (TWindow* child : map->GetCountryLayer()->GetChildren())
            faint += WindowCast<TImage>(child)->GetAlpha() == 0.3f;
        EXPECT_EQ(faint, 2);
        // Stamps only for the unlocked; the locked are grey sprites.
        int stamps = 0;
        for (TWindow* child : map->GetStampLayer()->GetChildren())
            stamps += WindowCast<TSpriteButton>(child) != nullptr;
        EXPECT_EQ(stamps, 3);
        EXPECT_EQ(Stamp(map, "portugal"), nullptr);
        EXPECT_EQ(map->GetRootSprite()->GetChildren().size(), 2u);
        EXPECT_FLOAT_EQ(map->GetRootSprite()->GetChildren()[0]->mDrawSpec.mAlpha, 0.3f);

        // The current place's stamp has no ticket; the others have theirs.
        ASSERT_NE(Stamp(map, "italy"), nullptr);
        EXPECT_EQ(Stamp(map, "italy")->GetTooltip(), nullptr);
        TSpriteButton* france = Stamp(map, "france");
        ASSERT_NE(france->GetTooltip(), nullptr);
        EXPECT_EQ(france->GetRect().left, 302);
        EXPECT_EQ(france->GetRect().top, 241);

        // Markers at the stamp's corner + (90, 60): new for France,
        // accepted for Germany, none for Italy's fulfilled request.
        TImage* marker = WindowCast<TImage>(map->GetStampLayer()->FindChild("marker_france", 1));
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->GetRect().left, 302 + 90);
        EXPECT_EQ(marker->GetRect().top, 241 + 60);
        EXPECT_EQ(marker->GetTexture(), TTexture::Get("gui/worldmap/new", 0));
        ASSERT_NE(map->GetStampLayer()->FindChild("marker_germany", 1), nullptr);
        EXPECT_EQ(WindowCast<TImage>(map->GetStampLayer()->FindChild("marker_germany", 1))->GetTexture(),
                  TTexture::Get("gui/worldmap/accepted", 0));
        EXPECT_EQ(map->FindChild("marker_italy", -1), nullptr);
        DrawFrame();
    });
}

struct TicketCase {
    const char* scene;
    const char* place;
    int money;
    const char* price;
    const char* days;
    const char* dayWord;
    bool plane;
    bool short_;
};

TEST_F(WorldMapTest, TicketsShowPriceDaysAndVehicleAndWarnWhenTheMoneyIsShort)
{
    const TicketCase cases[] = {
        {"italy", "france", 250, "250", "2", "ticket_days", false, false},  // exactly enough
        {"italy", "portugal", 449, "450", "3", "ticket_days", true, true},  // one short
        {"france", "germany", 200, "200", "1", "ticket_day", false, false},
    };
    RunCareer([&] {
        TCarreer* career = StartInItaly(0);
        GetPlayerState()->GetCountries()["portugal"];
        for (const TicketCase& c : cases) {
            SCOPED_TRACE(std::string(c.scene) + " to " + c.place);
            GetPlayerState()->SetMoney(c.money);
            career->SetScene(c.scene);
            TWorldMapWindow* map = OpenMap(c.scene);
            TSpriteButton* stamp = Stamp(map, c.place);
            ASSERT_NE(stamp->GetTooltip(), nullptr);
            std::vector<std::string> texts = {
                TPlatform::GetInstance()->GetStringTable()->GetString("ticket_price", c.price).CStr(),
                Label("ticket"), std::string("<font size='40'>") + c.days + "</font>", Label(c.dayWord)};
            if (c.short_)
                texts.push_back(Label("ticket_nomoney"));
            EXPECT_EQ(TicketTexts(stamp), texts);
            const TColor price = PriceText(stamp)->GetLayout()->GetColor();
            EXPECT_FLOAT_EQ(price.r, c.short_ ? 0.8f : 0.0f);
            TImage* picture = WindowCast<TImage>(stamp->GetTooltip()->FindChild("ticket", 1));
            EXPECT_EQ(picture->GetTexture(),
                      TTexture::Get(c.plane ? "gui/worldmap/ticket_plane.png" : "gui/worldmap/ticket_train.png", 0));
            CloseMap(map);
        }
    });
}

TEST_F(WorldMapTest, TheCloseButtonAndTheCurrentPlacesStampCloseTheMap)
{
    RunCareer([&] {
        StartInItaly(2500);
        TWorldMapWindow* map = OpenMap("italy");
        ASSERT_NE(map->GetCloseButton(), nullptr);
        map->GetCloseButton()->Press();
        TWindowManager::GetInstance()->DispatchPostedMessages();
        Press(map, "italy");
        // A name that is no place of the player's is not the map's.
        Press(map, "atlantis");
        EXPECT_EQ(GameMessages(), "1001 ; 1001 ");
        EXPECT_FALSE(map->IsTraveling());
        EXPECT_EQ(GetPlayerState()->GetMoney(), 2500);

        // Without a current place only a journey leaves the map.
        TWorldMapWindow* open = OpenMap("");
        EXPECT_EQ(open->GetCloseButton(), nullptr);
        EXPECT_EQ(open->FindChild("close", -1), nullptr);
    });
}

TEST_F(WorldMapTest, ATicketBoughtWithExactlyTheMoneyTravelsFor101Ticks)
{
    RunCareer([&] {
        StartInItaly(250);
        GetGameCalendar()->SetDate(0, 0);
        ReleaseSceneTextures();
        LoadSceneTextures("italy");
        TWorldMapWindow* map = OpenMap("italy");
        Press(map, "france");
        EXPECT_EQ(GetPlayerState()->GetMoney(), 0);
        EXPECT_TRUE(map->IsTraveling());
        EXPECT_TRUE(map->IsTicketBought());
        EXPECT_EQ(map->GetDestination(), TString("france"));
        ASSERT_NE(map->GetDial(), nullptr);
        ASSERT_NE(map->GetTraveller(), nullptr);
        EXPECT_NE(map->FindChild("traveling", 1), nullptr);
        EXPECT_NE(map->FindChild("clock_bg", 1), nullptr);
        // The blocker lies in front of everything on the map.
        EXPECT_NE(WindowCast<TBlockerWindow>(map->GetChildren().front()), nullptr);
        // The destination's scene pictures are held now.
        EXPECT_TRUE(HoldsOnlyScenesOf("france"));

        // A second click while travelling changes nothing.
        Press(map, "germany");
        EXPECT_EQ(map->GetDestination(), TString("france"));
        EXPECT_EQ(GetPlayerState()->GetMoney(), 0);

        for (int n = TWorldMapWindow::kTravelTicks; n > 0; --n) {
            Tick();
            ASSERT_EQ(map->GetTicksLeft(), n - 1);
            // Counting down: n / 101 of the journey still ahead.
            ExpectDial(*map->GetDial(), float(n) / 101.0f, std::min(3, 4 * n / 101));
        }
        EXPECT_TRUE(map->IsTraveling());
        EXPECT_EQ(GameMessages(), "");
        DrawFrame();
        Tick();
        EXPECT_FALSE(map->IsTraveling());
        EXPECT_EQ(GameMessages(), "1002 france");
        EXPECT_EQ(GetGameCalendar()->GetDay(), 2u);
        // The timer has stopped: nothing more comes.
        Tick();
        Tick();
        EXPECT_EQ(GameMessages(), "1002 france");
    });
}

TEST_F(WorldMapTest, ShortMoneyOnlyOpensTheDialog)
{
    RunCareer([&] {
        StartInItaly(249);
        TWorldMapWindow* map = OpenMap("italy");
        const int layers = TWindowManager::GetInstance()->ModalCount();
        Press(map, "france");
        EXPECT_EQ(GetPlayerState()->GetMoney(), 249);
        EXPECT_FALSE(map->IsTraveling());
        EXPECT_FALSE(map->IsTicketBought());
        EXPECT_EQ(map->GetDial(), nullptr);
        EXPECT_EQ(TWindowManager::GetInstance()->ModalCount(), layers + 1);
    });
}

TEST_F(WorldMapTest, TheFreeTripGoesToItalyWithoutTicketOrNewScenePictures)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly(10);
        career->SetScene("germany");
        ReleaseSceneTextures();
        LoadSceneTextures("germany");
        TWorldMapWindow* map = OpenMap("germany", true);
        EXPECT_TRUE(map->HasTravelHint());
        EXPECT_TRUE(map->IsTraveling());
        EXPECT_FALSE(map->IsTicketBought());
        EXPECT_EQ(map->GetDestination(), TString("italy"));
        EXPECT_EQ(GetPlayerState()->GetMoney(), 10);
        EXPECT_TRUE(HoldsOnlyScenesOf("germany"));
        for (int i = 0; i <= TWorldMapWindow::kTravelTicks; ++i)
            Tick();
        EXPECT_EQ(GameMessages(), "1002 italy");
        EXPECT_EQ(GetGameCalendar()->GetDay(), 2u);
    });
}

// What a player sees, kept in the build's screenshots: the ticket beside
// the mouse over France, the short-money ticket over Portugal and the
// journey to Germany half way, the stamp clicked with the mouse.
TEST_F(WorldMapTest, ScreenshotsOfTicketsAndAJourney)
{
    RunCareer([&] {
        TPlatform::GetInstance()->SetDisplay(kScreenWidth, kScreenHeight, false);
        TWindowManager::GetInstance()->GetScreen()->Resize(kScreenWidth, kScreenHeight);
        StartInItaly(400);
        GetPlayerState()->GetCountries()["portugal"];
        TWorldMapWindow* map = OpenMap("italy");
        DrawFrame();
        // The middle of a stamp is solid.
        auto centre = [&](const char* place) {
            const TRect rect = Stamp(map, place)->GetScreenRect();
            return TPoint{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        };
        TPoint france = centre("france");
        MouseTo(france.x, france.y);
        ASSERT_TRUE(Stamp(map, "france")->IsHovered());
        TWindow* ticket = Stamp(map, "france")->GetTooltip();
        EXPECT_EQ(ticket->GetParent(), map->GetStampLayer());
        EXPECT_EQ(ticket->GetRect().left, france.x + 5);
        EXPECT_EQ(ticket->GetRect().bottom, france.y - 5);
        // In front: the ticket, then the markers, then the lifted stamp.
        const std::vector<TWindow*>& layer = map->GetStampLayer()->GetChildren();
        auto place = [&](TWindow* window) { return std::find(layer.begin(), layer.end(), window) - layer.begin(); };
        EXPECT_EQ(place(ticket), 0);
        EXPECT_LT(place(map->GetStampLayer()->FindChild("marker_france", 1)), place(Stamp(map, "france")));
        for (int i = 0; i < 10; ++i)
            Tick();
        KeepScreenshot("worldmap-ticket-france.png");
        TPoint portugal = centre("portugal");
        // The first move leaves France, the next one reaches Portugal.
        MouseTo(portugal.x, portugal.y);
        MouseTo(portugal.x + 1, portugal.y);
        ASSERT_TRUE(Stamp(map, "portugal")->IsHovered());
        for (int i = 0; i < 10; ++i)
            Tick();
        KeepScreenshot("worldmap-ticket-portugal.png");

        TPoint germany = centre("germany");
        MouseTo(germany.x, germany.y);
        MouseTo(germany.x + 1, germany.y);
        Send(kEventMouseDown, germany.x, germany.y);
        EXPECT_TRUE(map->IsTraveling());
        EXPECT_EQ(GetPlayerState()->GetMoney(), 100);
        for (int i = 0; i < 50; ++i)
            Tick();
        KeepScreenshot("worldmap-journey.png");
    });
}

}  // namespace

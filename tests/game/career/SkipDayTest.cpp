// The skip-day transition as "scripts/skipday.lua" opens it: the picture
// fading in and out over its ticks, the dial's turn, the one day that
// passes on the tick after the last and the dialog popped then; its keys'
// edge values end or fade sensibly.
#include "HudFixture.h"

#include "career/TSkipDayWindow.h"
#include "core/base/TMessage.h"
#include "core/windows/TImage.h"
#include "minigames/TClockDial.h"
#include "state/TGameCalendar.h"

#include <string>

namespace {

class SkipDayTest : public HudTest {
protected:
    // The transition opened as the goals tab opens it, with the keys given
    // in place of the script's (none: the script as the build made it).
    TSkipDayWindow* Open(const std::string& keys = "")
    {
        if (!keys.empty())
            WriteSkipDayScript(keys);
        TWindowManager::GetInstance()->DoDialog("scripts/skipday.lua", "", "", "");
        return WindowCast<TSkipDayWindow>(Top("skip_day"));
    }
    void WriteSkipDayScript(const std::string& keys)
    {
        ReplaceAsset("scripts/skipday.lua",
                     "MakeDialog{ name = 'skip_day_window', SkipDayWindow{ name = 'skip_day', " + keys + " } }");
    }
    static bool IsOpen() { return Top("skip_day_window") != nullptr; }
    static uint32_t Days()
    {
        TGameCalendar* calendar = GetGameCalendar();
        return calendar->GetWeek() * 7 + calendar->GetDay();
    }
};

TEST_F(SkipDayTest, WithTheDefaultsThePictureFadesInAndOutAndOneDayPassesOnTick201)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        const uint32_t days = Days();
        TSkipDayWindow* skip = Open();
        ASSERT_NE(skip, nullptr);
        EXPECT_EQ(skip->GetTotalTime(), 200.0f);
        TImage* picture = skip->GetBackground();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetAlpha(), 0.0f);
        EXPECT_EQ(std::string(picture->GetName().CStr()), "skipday_bg");

        Tick(40);
        EXPECT_FLOAT_EQ(picture->GetAlpha(), 39.0f / 40.0f);
        Tick();  // e = 40
        EXPECT_FLOAT_EQ(picture->GetAlpha(), 1.0f);
        Tick(80);
        EXPECT_FLOAT_EQ(picture->GetAlpha(), 1.0f) << "steady between the fades";
        // One turn beyond the first, the pie at the night's share.
        ExpectDial(*skip->GetDial(), 1.0f + 121.0f / 200.0f, 2);
        Tick(79);  // e = 199 on the 200th tick
        EXPECT_FLOAT_EQ(picture->GetAlpha(), 1.0f / 40.0f);
        ExpectDial(*skip->GetDial(), 2.0f, 0);  // a whole turn shows the empty dial
        EXPECT_EQ(Days(), days) << "no day passes before the closing tick";
        EXPECT_TRUE(IsOpen());
        Tick();
        EXPECT_EQ(Days(), days + 1);
        EXPECT_FALSE(IsOpen());
        Tick(10);
        EXPECT_EQ(Days(), days + 1) << "exactly one day";

        // Half way through, as the player sees it.
        Open();
        Tick(100);
        KeepScreenshot("skip-day.png");
    });
}

TEST_F(SkipDayTest, TheGoalsPagesButtonOpensTheTransition)
{
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        TWindow* button = hud->FindChild("skip_day", -1);
        ASSERT_NE(button, nullptr);
        button->SendMessage(new TMessage(kButtonPress, "skip_day"));
        Idle();
        EXPECT_TRUE(IsOpen());
        EXPECT_NE(WindowCast<TSkipDayWindow>(Top("skip_day")), nullptr);
    });
}

struct EdgeCase {
    const char* keys;
    int closingTick;
    float firstAlpha;  // the picture's alpha after the first tick, when open
};

TEST_F(SkipDayTest, EdgeValuesEndOrFadeSensibly)
{
    const EdgeCase cases[] = {
        {"total_time = 0", 1, 0.0f},
        // A negative length counts as none, so the transition still ends.
        {"total_time = -50", 1, 0.0f},
        // Without a fade-in the picture is there from the first tick.
        {"total_time = 10, fadein_percent = 0", 11, 1.0f},
        {"total_time = 10, fadein_percent = 50, fadeout_percent = 0", 11, 0.0f},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.keys);
        RunCareer([&] {
            MakeProfile("Ann");
            ASSERT_NE(StartHud(), nullptr);
            const uint32_t days = Days();
            TSkipDayWindow* skip = Open(c.keys);
            ASSERT_NE(skip, nullptr);
            TImage* picture = skip->GetBackground();
            for (int tick = 1; tick < c.closingTick; ++tick) {
                Tick();
                if (tick == 1)
                    EXPECT_FLOAT_EQ(picture->GetAlpha(), c.firstAlpha);
                EXPECT_TRUE(IsOpen()) << tick;
            }
            // Without a fade-out the picture stays until the end.
            if (std::string(c.keys).find("fadeout_percent = 0") != std::string::npos)
                EXPECT_FLOAT_EQ(picture->GetAlpha(), 1.0f);
            Tick();
            EXPECT_FALSE(IsOpen());
            EXPECT_EQ(Days(), days + 1);
        });
    }
}

}  // namespace

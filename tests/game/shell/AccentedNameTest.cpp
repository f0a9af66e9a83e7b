// A player's name with accents through the whole game, on the content the
// build made: typed into the first start's name field as the window system
// gives the characters (those of the program's code page as one byte, any
// other as itself), kept as UTF-8 in the profile store, shown on the title
// screen's plaque, in the player chooser (whose names reach its script as
// Lua literals) and in the ranking, and read back by the next start. A
// character that the game's fonts lack is refused with the field's knock,
// never kept as a "?".
#include "TitleScreenFixture.h"

#include "shell/TChoosePlayer.h"
#include "shell/ranking/TRankEntryWnd.h"

#include <string>

namespace {

const std::string kName = "Zo\xc3\xab M\xc3\xbcller";

class AccentedNameTest : public TitleScreenTest {
protected:
    static void Type(int type, int code)
    {
        TPlatformEvent event;
        MakePlatformEvent(&event, type, 0, 0, code, 0);
        TWindowManager::GetInstance()->HandleEvent(event);
    }
    // Whether a voice of the field's refusal sound was playing; it is stopped.
    static bool Knocked()
    {
        bool played = false;
        if (std::shared_ptr<TSound> held = TSound::Get("audio/sfx/custom_logo/refused.ogg", true, 0))
            while (held->Stop())
                played = true;
        return played;
    }
    static std::string Plaque()
    {
        TText* name = Find<TText>("activeProfileName");
        return name ? name->GetLayout()->GetText().CStr() : "(none)";
    }
};

TEST_F(AccentedNameTest, ANameWithAccentsGoesThroughTheWholeGameAsItWasTyped)
{
    Run("", [&](TPlatform* platform) {
        StartGameShell(platform);
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TTextEdit>("playername") != nullptr; }));
        TTextEdit* field = FindOnTop<TTextEdit>("playername");
        for (int c : {int('Z'), int('o'), 0xEB, int(' '), int('M'), 0xFC, int('l'), int('l'), int('e'), int('r')})
            Type(kEventChar, c);
        EXPECT_FALSE(Knocked());
        // An emoji and a Chinese letter: no font of the game draws them.
        for (int c : {0x1F600, 0x4E2D}) {
            Type(kEventCharWide, c);
            EXPECT_TRUE(Knocked()) << std::hex << c;
        }
        EXPECT_EQ(field->GetText().CStr(), kName);
        Pump(platform, 1500);
        KeepScreenshot(platform, "player-name-accents.png");
        FindOnTop<TButton>("ok")->Press();
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TTextEdit>("playername") == nullptr; }));
        EXPECT_EQ(GetProfileManager()->GetActiveProfileName().CStr(), kName);
        EXPECT_TRUE(PumpUntil(platform, [] { return Plaque() == kName; })) << Plaque();
        Pump(platform, 300);

        // The chooser lists the name as it is.
        GetProfileManager()->CreateProfile("Anna");
        ASSERT_NE(Open<TChoosePlayer>(platform, "menuChoosePlayer", "chooser"), nullptr);
        EXPECT_EQ(FindOnTop<TButton>("button0")->GetLabel().CStr(), kName);
        EXPECT_TRUE(FindOnTop<TButton>("button0")->IsChecked());
        FindOnTop<TButton>("ok")->Press();
        ASSERT_TRUE(PumpUntil(platform, OnTop));
        Pump(platform, 500);

        // So does the ranking's row.
        TRankingWnd* table = Open<TRankingWnd>(platform, "menuRanking", "ranking");
        ASSERT_NE(table, nullptr);
        bool shown = false;
        for (TWindow* row : table->GetRows()->GetChildren())
            for (TWindow* child : row->GetChildren())
                if (TText* text = WindowCast<TText>(child))
                    shown = shown || text->GetLayout()->GetText().CStr() == kName + ": ";
        EXPECT_TRUE(shown);
        Pump(platform, 300);
        KeepScreenshot(platform, "ranking-accents.png");
        EndGameShell();
    });

    // The next start reads the name back from the store.
    Run("", [&](TPlatform* platform) {
        StartGameShell(platform);
        EXPECT_TRUE(PumpUntil(platform, [] { return Plaque() == kName; })) << Plaque();
        EXPECT_EQ(FindOnTop<TTextEdit>("playername"), nullptr);
        EndGameShell();
    });
    ExpectCleanLog();
}

}  // namespace

// A new player's career visits Italy's guild on the content the build made:
// the scene's guild building opens the hall with Italy's member, the request
// tab speaks of the country's first request in words of the string table,
// the member's tab tells who the member is, and the guild's way out brings
// the scene back. The hall is kept as a picture.
#include "CareerSceneFixture.h"

#include "career/TGuildWindow.h"
#include "core/base/TMessage.h"
#include "core/windows/TText.h"
#include "shell/widgets/TShadowedButton.h"
#include "state/GameText.h"

namespace {

class CareerGuildTest : public CareerSceneTest {};

// A text the player reads: present, and no label missing from the table.
void ExpectReadable(TText* text)
{
    ASSERT_NE(text, nullptr);
    const std::string shown = text->GetText().CStr();
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown.find("#####"), std::string::npos) << shown;
}

TEST_F(CareerGuildTest, ANewPlayerMeetsItalysGuildMemberAndLeavesTheGuild)
{
    Run("", [&](TPlatform* platform) {
        ASSERT_NO_FATAL_FAILURE(EnterItalysScene(platform));
        ASSERT_NO_FATAL_FAILURE(EnterBuilding(platform, "guild", TCarreer::kViewingGuild));
        TCarreer* game = TCarreer::GetInstance();
        auto* guild = WindowCast<TGuildWindow>(game->GetCurrentScreen());
        ASSERT_NE(guild, nullptr);
        ASSERT_NE(guild->GetPortrait(), nullptr);
        EXPECT_EQ(guild->GetPortrait()->GetName(), GameText("italy_guild_name"));
        ExpectReadable(guild->GetRequestText());
        ASSERT_NE(guild->GetMainButton(), nullptr);
        ASSERT_NE(guild->GetCloseButton(), nullptr);
        KeepScreenshot(platform, "career-guild-italy.png");

        guild->GetDescriptionTab()->SendMessage(new TMessage(kButtonPress, "description_btn"));
        ASSERT_TRUE(PumpUntil(platform, [guild] { return guild->GetRequestText() == nullptr; }));
        TText* description = nullptr;
        for (TWindow* child : guild->GetTabPage()->GetChildren())
            if (auto* text = WindowCast<TText>(child))
                description = text;
        ExpectReadable(description);

        guild->GetCloseButton()->SendMessage(new TMessage(kButtonPress, "close"));
        ASSERT_TRUE(PumpUntil(platform, [] { return InState(TCarreer::kViewingScene); })) << LogText();
        EXPECT_EQ(game->GetCurrentScreen(), game->GetSceneWindow());
        EndGameShell();
    });
    ExpectNoErrorOrMissingLabel();
}

}  // namespace

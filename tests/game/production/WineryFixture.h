// The production screen in a running career over the game's built content,
// hosted by a window that notes every message that rises from it, with game
// doubles in place of the mini-games: each double notes what the screen asks
// of it and ends when the test says so.
#pragma once

#include "game/career/SceneFixture.h"

#include "core/base/TMessage.h"
#include "core/windows/TText.h"
#include "minigames/TMiniGame.h"
#include "platform/app/TPlatform.h"
#include "production/CBlendInfoDisplay.h"
#include "production/TWineryWindow.h"
#include "state/GameMessages.h"
#include "state/TWinery.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

using Strings = std::vector<std::string>;

inline TWineLot Lot(uint8_t blend, uint8_t classification, uint32_t bottles)
{
    TWineLot lot;
    lot.mKind.mBlend = blend;
    lot.mKind.mClassification = classification;
    lot.mQuantity = bottles;
    return lot;
}

// What the doubles did, in order, and what the next one is to do.
struct GameDoubleLog {
    std::vector<std::string> calls;
    int result = 0;
    bool refuseAttach = false;
};

class GameDouble : public TMiniGame {
public:
    GameDouble(GameDoubleLog* log, int number) : mLog(log), mNumber(number) { SetName("game_double"); }
    ~GameDouble() override { Note("deleted"); }

    bool OnAttach() override
    {
        Note("attach");
        return !mLog->refuseAttach;
    }
    void SetScene(const TString& scene) override { Note(std::string("scene ") + scene.CStr()); }
    void Setup(const TWineLot& lot, bool tutorial) override
    {
        Note("setup " + std::to_string(lot.mKind.mBlend) + (tutorial ? " tutorial" : ""));
    }
    void RunTutorial() override { Note("tutorial"); }
    void Start() override { Note("start"); }
    void Tick() override { Note("tick"); }
    int GetResult() const override { return mLog->result; }

    // The game's end, as a game reports it: its end message to itself.
    void End() { SendGameMessage(this, kGameVineyardOver + mNumber - 1); }

private:
    void Note(const std::string& call) { mLog->calls.push_back(std::to_string(mNumber) + " " + call); }

    GameDoubleLog* mLog;
    int mNumber;
};

class WineryTest : public SceneTest {
protected:
    WineryTest()
    {
        namespace fs = std::filesystem;
        for (const char* entry : {"bottles", "grapes", "awards", "cursor"})
            fs::create_directory_symlink(fs::path(VL_ASSET_DIR) / entry, fs::path(mTemp / "wd/assets") / entry);
        for (int game = kVineyardGame; game <= kCombiningGame; ++game) {
            mBuiltGames[size_t(game - 1)] = GetMiniGameFactory(game);
            SetMiniGameFactory(game, [this, game] { return new GameDouble(&mGames, game); });
        }
    }
    // The program's own games come back for the tests that follow.
    ~WineryTest() override
    {
        for (int game = kVineyardGame; game <= kCombiningGame; ++game)
            SetMiniGameFactory(game, mBuiltGames[size_t(game - 1)]);
    }

    // A career in Italy whose player owns Italy's winery with the lot
    // given, and its production screen under a host that notes messages.
    TWineryWindow* OpenWinery(const TWineLot& lot = TWineLot(), int stage = 0, const char* profile = "Ann")
    {
        MakeProfile(profile);
        StartCareer();
        StartMessageLoop();
        TPlayerState* player = GetPlayerState();
        auto* winery = new TWinery();
        player->LoadWineryDefinition("italy", winery);
        winery->SetLot(lot);
        winery->SetStage(stage);
        return HostScreen(winery);
    }
    TWineryWindow* HostScreen(TWinery* winery)
    {
        mHost = new TestWindow("host", TRect(0, 0, 1024, 768));
        TWindowManager::GetInstance()->GetTopModal()->AddChild(mHost, true);
        auto* screen = new TWineryWindow();
        EXPECT_TRUE(mHost->AddChild(screen, true));
        screen->SetWinery(winery);
        WindowLog().clear();
        return screen;
    }

    // Italy's winery entered through the career, as a player does, and a
    // page of the blends book on the top layer beside it.
    static TWineryWindow* EnterItalysWinery()
    {
        TCarreer* career = StartInItaly();
        StartMessageLoop();
        ToScene(career);
        GetPlayerState()->LoadWineryDefinition("italy", new TWinery());
        SendGameMessage(career, kGameOpenWinery);
        career->Update();
        return WindowCast<TWineryWindow>(career->GetCurrentScreen());
    }
    static CBlendInfoDisplay* AddBlendPage()
    {
        auto* page = new CBlendInfoDisplay();
        EXPECT_TRUE(TWindowManager::GetInstance()->GetTopModal()->AddChild(page, true));
        return page;
    }

    // The game's 1024 x 768 screen, for screenshots.
    static void UseGameScreen()
    {
        TPlatform::GetInstance()->SetDisplay(1024, 768, false);
        TWindowManager::GetInstance()->GetScreen()->Resize(1024, 768);
    }

    // Presses the screen's shown button and lets what it starts run.
    void Press(TWineryWindow* screen, const char* name)
    {
        auto* button = WindowCast<TButton>(screen->FindChild(name, -1));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->IsShown()) << name;
        button->Press();
        Idle();
        Idle();
    }

    // The game messages that reached the host since the last call, in order.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> messages;
        for (const std::string& line : WindowLog())
            if (line.rfind("host:Message ", 0) == 0)
                messages.push_back(line.substr(13, 4));
        WindowLog().clear();
        return messages;
    }
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls = mGames.calls;
        mGames.calls.clear();
        return calls;
    }
    static bool Playing() { return GetPlayerState()->HasItem(TWineryWindow::kPlayingItem); }
    static GameDouble* Game(TWineryWindow* screen) { return static_cast<GameDouble*>(screen->GetRunningGame()); }
    static bool Shown(TWindow* screen, const char* name)
    {
        TWindow* window = screen->FindChild(name, -1);
        return window && (window->GetFlags() & kWindowVisible) != 0;
    }
    static std::string TextOf(TWindow* screen, const char* name)
    {
        auto* text = WindowCast<TText>(screen->FindChild(name, -1));
        return text ? text->GetText().CStr() : "(none)";
    }

    GameDoubleLog mGames;
    std::array<TMiniGameFactory, 3> mBuiltGames;
    TestWindow* mHost = nullptr;
};

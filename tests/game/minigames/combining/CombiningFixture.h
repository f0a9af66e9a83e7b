// The press board in the running engine with two grape kinds of solid
// pictures ("a" red, "b" blue), a host that notes what the board asks of
// it, and helpers that put lines into rows and run the board's steps.
#pragma once

#include "core/windows/ScriptedWindowFixture.h"

#include "minigames/combining/TCombiningBoard.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TPlatformData.h"
#include "state/GrapeCatalog.h"
#include "state/TWinery.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

constexpr uint8_t kA = 0;
constexpr uint8_t kB = 1;
constexpr uint8_t kC = 2;

class CombiningHostDouble : public TCombiningHost {
public:
    explicit CombiningHostDouble(TWindow* window) : mWindow(window) {}
    TWineLot& GetWineLot() override { return lot; }
    void UpdateBottleLabel() override { ++labelUpdates; }
    void UpdateClock(float elapsed) override { clock.push_back(elapsed); }
    void ShowSummary() override { ++summaries; }
    void ShowBonus(int bottles) override { bonuses.push_back(bottles); }
    void PlayMusic() override { ++music; }
    TScript* GetTutorialScript() override { return nullptr; }
    void EndTutorialScript() override { ++tutorialEnds; }
    void DestroyTutorialWindow() override { ++windowsDestroyed; }
    TWindow* GetWindow() override { return mWindow; }

    TWineLot lot;
    int labelUpdates = 0;
    std::vector<float> clock;
    int summaries = 0;
    std::vector<int> bonuses;
    int music = 0;
    int tutorialEnds = 0;
    int windowsDestroyed = 0;

private:
    TWindow* mWindow;
};

class CombiningTest : public ScriptedWindowTest {
protected:
    static constexpr uint32_t kSquareColour = 0x608040;

    CombiningTest()
    {
        mTemp.Write("wd/assets/data/grape.xml",
                    "<data><a><imgfile>grapes/a</imgfile></a><b><imgfile>grapes/b</imgfile></b>"
                    "<c><imgfile>grapes/c</imgfile></c></data>");
        WritePicture("grapes/a.png", 60, 60, kRed);
        WritePicture("grapes/b.png", 60, 60, kBlue);
        WritePicture("grapes/c.png", 60, 60, kYellow);
        WritePicture("minigame3/square.png", 60, 60, kSquareColour);
        WritePicture("minigame3/piston_head.png", 40, 40, kGreen);
        WritePicture("minigame3/pressure_pointer.png", 21, 130, kGreen);
    }

    // The body with the grape kinds loaded and a host window on a dialog.
    void RunBoard(const std::function<void(CombiningHostDouble&)>& body)
    {
        RunWindows([&](TWindowManager*) {
            LoadGrapeKinds();
            Build("MakeDialog{}");
            auto* window = new TestWindow("game", TRect(0, 0, kWidth, kHeight));
            TWindowManager::GetInstance()->GetTopModal()->AddChild(window, true);
            CombiningHostDouble host(window);
            body(host);
            FreeGrapeKinds();
        });
    }

    static std::unique_ptr<TCombiningBoard> MakeBoard(CombiningHostDouble& host, std::vector<uint8_t> recipe,
                                                      bool tutorial = false)
    {
        auto board = std::make_unique<TCombiningBoard>(int(recipe.size()), recipe.data(), &host, tutorial);
        board->SetPosition(160, 120);
        return board;
    }

    // A line of those kinds in the row, standing in its cells.
    static void PutLine(TCombiningBoard& board, int row, std::vector<uint8_t> kinds)
    {
        auto line = std::make_unique<TGrapeLine>(int(kinds.size()));
        for (size_t k = 0; k < kinds.size(); ++k) {
            const TVec2 cell = board.CellPosition(row, int(k));
            line->Slot(int(k)) = std::make_unique<TGrapePiece>(kinds[k], cell);
            line->Get(int(k))->SetCell(TGrapeCell{int(k), row});
            board.GetBoardSprite()->AddChild(line->Get(int(k))->GetSprite());
        }
        board.RowSlot(row) = std::move(line);
    }

    // Steps until the condition holds; false after the limit.
    static bool StepUntil(TCombiningBoard& board, const std::function<bool()>& done, int limit = 20000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            board.Step(32);
        }
        return done();
    }

    // The press row checked with the line in it, and the press or the
    // rejection run to the next cycle.
    static void Press(TCombiningBoard& board, std::vector<uint8_t> kinds)
    {
        PutLine(board, TCombiningBoard::kPressRow, kinds);
        board.SetCombiningState(kCombiningCheck);
        board.Step(32);
        ASSERT_TRUE(StepUntil(board, [&] { return board.GetState() == kCombiningNextCycle; }));
    }

    static std::vector<uint8_t> Kinds(const TGrapeLine* line)
    {
        std::vector<uint8_t> kinds;
        for (int k = 0; line && k < line->GetCount(); ++k)
            kinds.push_back(line->Get(k) ? line->Get(k)->GetKind() : 255);
        return kinds;
    }
};

// The grape selecting game in the running engine over the game's built
// content (its pictures, scripts, strings and sounds; its tuning only when a
// test writes one, else the built-in values), on a platform clock that only
// the test moves: each step moves it 32 ms and ticks the game as the
// production screen does. Both random generators take the test's seed.
#pragma once

#include "game/career/SceneFixture.h"

#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"
#include "core/windows/TText.h"
#include "platform/app/TPlatform.h"
#include "minigames/selecting/TSelectingBoard.h"
#include "minigames/selecting/TSelectingGrapes.h"
#include "state/TWinery.h"

#include <filesystem>
#include <string>
#include <vector>

// A cell that a test lays: its row, column and word ("x0", "g4").
struct Put {
    int row;
    int column;
    const char* word;
};

class SelectingTest : public SceneTest {
protected:
    static constexpr int kStep = 32;

    SelectingTest() : SceneTest(true)
    {
        namespace fs = std::filesystem;
        const fs::path built(VL_ASSET_DIR);
        const fs::path assets(mTemp / "wd/assets");
        for (const char* entry : {"grapes", "garbage", "cursor", "fx", "minigame3"})
            fs::create_directory_symlink(built / entry, assets / entry);
        // The game's pictures and effects, but not its tuning.
        fs::create_directories(assets / "minigame2");
        for (const fs::directory_entry& file : fs::directory_iterator(built / "minigame2"))
            if (file.path().filename() != "config.xml")
                fs::create_symlink(file.path(), assets / "minigame2" / file.path().filename());
        TSelectingBoard::SetSeedSource([] { return 20261218u; });
    }
    ~SelectingTest() override { TSelectingBoard::SetSeedSource({}); }

    void WriteConfig(const std::string& keys)
    {
        mTemp.Write("wd/assets/minigame2/config.xml", "<?xml version=\"1.0\"?>\n<config>" + keys + "</config>\n");
    }

    static TWineLot Chianti()
    {
        TWineLot lot;
        lot.mKind.mBlend = 1;
        lot.mQuantity = 5;
        return lot;
    }

    // A new game on the top layer of a career in Italy (which loads the grape
    // and garbage kinds), set up as the production screen does.
    TSelectingGrapes* NewGame(bool tutorial = false, const TWineLot& lot = Chianti())
    {
        if (!TCarreer::GetInstance()) {
            StartInItaly();
            StartMessageLoop();
        }
        auto* game = new TSelectingGrapes();
        EXPECT_TRUE(TWindowManager::GetInstance()->GetTopModal()->AddChild(game, true));
        game->Setup(lot, tutorial);
        // The production screen's start global, which the tutorial calls.
        LuaBindMember(MainScriptState(), "minigame_start2", static_cast<TMiniGame*>(game), &TMiniGame::Start);
        if (!tutorial)
            game->Start();
        mGame = game;
        return game;
    }
    TSelectingBoard* Board() const { return mGame->GetBoard(); }
    // The game's 1024 x 768 screen, for screenshots.
    static void UseGameScreen()
    {
        TPlatform::GetInstance()->SetDisplay(1024, 768, false);
        TWindowManager::GetInstance()->GetScreen()->Resize(1024, 768);
    }

    // Steps of 32 ms on the game's clock, each a tick of the game.
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i) {
            Advance(kStep);
            mGame->Tick();
        }
    }
    // Steps until the board is in the state, at most the limit; false when
    // it never got there.
    bool StepUntil(int state, int limit = 400)
    {
        for (int i = 0; i < limit && Board()->GetState() != state; ++i)
            Step();
        return Board()->GetState() == state;
    }

    // The table from a layout: one word a playable cell, row by row: "x0",
    // "x1"... garbage of that index, "g0"... a grape; InitTable reads it as
    // the tutorial's table. Cells the layout leaves out are grape 0.
    void Lay(const std::vector<std::string>& cells)
    {
        std::string table = "sT = {";
        for (size_t n = 0; n < cells.size(); ++n) {
            const std::string& cell = cells[n];
            const int index = std::stoi(cell.substr(1));
            const int value = cell[0] == 'g' ? index : (index == 0 ? -2 : -1);
            table += "[" + std::to_string(n) + "]=" + std::to_string(value) + ",";
        }
        Build(table + "}");
        Board()->InitTable();
    }
    // The playable cells' words of a table where every cell is the filler
    // but those given as (row, column, word).
    static std::vector<std::string> Layout(const std::vector<Put>& puts, const char* filler = "g0")
    {
        std::vector<std::string> cells;
        for (int row = 0; row < TSelectingBoard::kRows; ++row)
            for (int column = 0; column < TSelectingBoard::kColumns; ++column) {
                if (TSelectingBoard::IsMasked(row, column))
                    continue;
                std::string word = filler;
                for (const Put& put : puts)
                    if (put.row == row && put.column == column)
                        word = put.word;
                cells.push_back(word);
            }
        return cells;
    }
    // A cell's word as the layout writes it; "." for an empty cell.
    std::string Word(int row, int column) const
    {
        const TSelectingCell* cell = Board()->CellAt(row, column);
        if (!cell || cell->GetKind() == TSelectingCell::kEmpty)
            return ".";
        return (cell->GetKind() == TSelectingCell::kGrape ? "g" : "x") +
               std::to_string(cell->GetKind() == TSelectingCell::kGrape ? cell->GetGrape() : cell->GetGarbage());
    }

    // The middle of a cell in the window's coordinates.
    static TPoint At(int row, int column)
    {
        return TPoint{TSelectingBoard::kGridX + TSelectingBoard::kCellStep * column + 29,
                      TSelectingBoard::kGridY + TSelectingBoard::kCellStep * row + 29};
    }
    // A drag over the cells by the window's mouse handlers, released at the end.
    void Drag(const std::vector<std::pair<int, int>>& cells, bool release = true)
    {
        mGame->OnMouseDown(At(cells.front().first, cells.front().second));
        for (const auto& [row, column] : cells)
            mGame->OnMouseMove(At(row, column));
        if (release)
            mGame->OnMouseUp(At(cells.back().first, cells.back().second));
    }
    void PressButton(const char* name)
    {
        TMessage message(kButtonPress, name);
        mGame->OnMessage(&message);
    }
    std::string Text(const char* name) const
    {
        auto* text = WindowCast<TText>(mGame->FindChild(name, -1));
        return text ? text->GetText().CStr() : "(none)";
    }
    // How many shown windows of that name lie under the game.
    int CountWindows(const char* name) const { return CountBelow(mGame, name); }
    static int CountBelow(TWindow* window, const char* name)
    {
        int count = 0;
        for (TWindow* child : window->GetChildren())
            count += (child->GetName() == name) + CountBelow(child, name);
        return count;
    }

    TSelectingGrapes* mGame = nullptr;
};

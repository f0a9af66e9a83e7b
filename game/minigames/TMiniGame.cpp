/*
 * Keeps one replaceable factory per mini-game number and makes the game windows through them. The
 * functions that take a number share a single table, where game n sits in slot n - 1, and turn
 * away numbers outside 1 to 3 before they touch it. Beside the table stand the unbinding of a
 * dying game's script functions, the question whether the host wants a pause, and the thread
 * script a tutorial runs in.
 */
#include "minigames/TMiniGame.h"

#include "core/scripthost/LuaBinding.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "minigames/combining/TCombiningGrapes.h"
#include "minigames/selecting/TSelectingGrapes.h"
#include "minigames/vineyard/TViniculture.h"

#include "platform/host/TGameState.h"
#include <array>

namespace {

constexpr int kGames = 3;

// The games' factories by number. A game joins here once it is written.
std::array<TMiniGameFactory, kGames>& Factories()
{
    // Built at the first call, so the table is ready even for a caller that runs during static
    // initialisation.
    static std::array<TMiniGameFactory, kGames> factories{
        [] { return static_cast<TMiniGame*>(new TViniculture()); },
        [] { return static_cast<TMiniGame*>(TSelectingGrapes::Create()); },
        [] { return new TCombiningGrapes(); },
    };
    return factories;
}

bool IsGameNumber(int number)
{
    return number >= kVineyardGame && number <= kCombiningGame;
}

}  // namespace

TMiniGame::~TMiniGame()
{
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
}

bool HostAsksPause()
{
    TGameState* state = TGameState::GetInstance();
    return state && state->GetState("pause") == "1";
}

TScript* CreateTutorialThread()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowScript* main = manager ? manager->GetScript() : nullptr;
    if (!main)
        return nullptr;
    TScript* script = main->CreateThreadScript();
    lua_State* L = script->GetState();
    // A light userdata is a bare address: Lua neither owns nor frees the window script.
    lua_pushlightuserdata(L, main);
    lua_setglobal(L, "_SCRIPT");
    return script;
}

TMiniGame* CreateMiniGame(int number)
{
    // The range test must come first, as number 0 would turn the index into the largest size_t.
    if (!IsGameNumber(number) || !Factories()[size_t(number - 1)])
        return nullptr;
    return Factories()[size_t(number - 1)]();
}

bool IsMiniGameBuilt(int number)
{
    return IsGameNumber(number) && Factories()[size_t(number - 1)] != nullptr;
}

void SetMiniGameFactory(int number, TMiniGameFactory factory)
{
    if (IsGameNumber(number))
        Factories()[size_t(number - 1)] = std::move(factory);
}

TMiniGameFactory GetMiniGameFactory(int number)
{
    return IsGameNumber(number) ? Factories()[size_t(number - 1)] : TMiniGameFactory();
}

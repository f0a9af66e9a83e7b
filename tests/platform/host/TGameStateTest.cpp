/*
 * Checks the game state's store of keys and text values, the chain of handlers around it, the
 * handlers loaded from modules, and the Lua bindings on top. A change is stored and goes down the
 * chain in order of registration until a handler consumes it. A read passes through every handler
 * and the last override wins, while a yes or no question stops at the first yes. The state exists
 * only while the platform does, so the tests work on it inside the body given to Run, and check
 * logs and trace files after the shutdown.
 */
#include "platform/app/EngineFixture.h"

#include "core/files/TMemoryFile.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/host/TDllGameState.h"
#include "platform/host/TGameState.h"
#include "platform/host/TGameStateHandler.h"
#include "platform/app/TPlatform.h"
#include "platform/sound/TSoundManager.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Tells what it saw, answers as told.
class TScriptedHandler : public TGameStateHandler {
public:
    // Several handlers can share one list, which shows the order between them. The list is not
    // owned, so a test declares it before Run and it outlives the handlers.
    TScriptedHandler(std::vector<std::string>* seen, const char* name) : mSeen(seen), mName(name) {}
    bool HandleEvent(const char* key, const char* value) override
    {
        // Noted before the answer is given, so a consumed change is in the list as well.
        mSeen->push_back(mName + ":" + key + "=" + value);
        return mConsume == key;
    }
    const char* GetValue(const char* key, const char* current) override
    {
        // Passing on the current value keeps the answer of an earlier handler. The other pointer
        // stays valid only while this handler lives and its text is not changed. Reads are not
        // noted in the list.
        return mOverrideKey == key ? mOverrideValue.c_str() : current;
    }
    bool QueryRestartMode() override { return Ask("restart", mRestart); }
    bool QueryJumpToMenu() override { return Ask("menu", mMenu); }
    bool QueryMuteGame() override { return Ask("mute", mMute); }
    bool QueryPaused() override { return Ask("paused", mPaused); }

    std::string mConsume;
    std::string mOverrideKey;
    std::string mOverrideValue;
    bool mRestart = false, mMenu = false, mMute = false, mPaused = false;

private:
    bool Ask(const char* question, bool answer)
    {
        // The question mark tells a query from a change, which is noted with a colon and an equals
        // sign.
        mSeen->push_back(mName + "?" + question);
        return answer;
    }

    std::vector<std::string>* mSeen;
    std::string mName;
};

class GameStateTest : public EngineTest {};

TEST_F(GameStateTest, ThereIsNoGameStateWithoutThePlatform)
{
    // Run is not called here, so no platform has made a game state; the static form can still be
    // used then, as it needs no instance.
    EXPECT_EQ(TGameState::GetInstance(), nullptr);
    TGameState::_SetState("level", "3");  // nothing to reach; no crash
}

TEST_F(GameStateTest, IncrementKeysCountFromWhatIsStored)
{
    Run("", [](TPlatform*) {
        TGameState* state = TGameState::GetInstance();
        // The plus signs are taken off the key and the given value is ignored. A key never stored
        // counts as 0, so two calls give 1 and then 2.
        state->SetState("++PlayedSimpleGame", "ignored");
        EXPECT_STREQ(state->GetState("PlayedSimpleGame").CStr(), "1");
        state->SetState("++PlayedSimpleGame", "");
        EXPECT_STREQ(state->GetState("PlayedSimpleGame").CStr(), "2");
        state->SetStateInt("score", -7);
        EXPECT_STREQ(state->GetState("score").CStr(), "-7");
        // An unknown key reads as an empty text, not as a null pointer.
        EXPECT_STREQ(state->GetState("never stored").CStr(), "");
        TGameState::_SetState("level", "4");
        EXPECT_STREQ(state->GetState("level").CStr(), "4");
    });
}

TEST_F(GameStateTest, MuteSilencesOnceAndRestoresTheVolumeItHad)
{
    Run("", [](TPlatform* platform) {
        TGameState* state = TGameState::GetInstance();
        TSoundManager* sound = platform->GetSoundManager();
        sound->SetVolume(0.7f);
        state->SetState("mute", "1");
        EXPECT_FLOAT_EQ(sound->GetGroupVolume(-1), 0.0f);
        // Saving the volume a second time would save the 0 of the silence, and the later unmute
        // would bring back nothing.
        state->SetState("mute", "1");  // no change: the saved volume stays 0.7
        EXPECT_TRUE(state->QueryMuteGame());
        state->SetStateInt("mute", 0);
        EXPECT_FLOAT_EQ(sound->GetGroupVolume(-1), 0.7f);
        EXPECT_FALSE(state->QueryMuteGame());
        state->SetState("mute", "yes");  // not a number: not muted
        EXPECT_FALSE(state->QueryMuteGame());
        EXPECT_FLOAT_EQ(sound->GetGroupVolume(-1), 0.7f);
    });
}

TEST_F(GameStateTest, AHandlerThatConsumesMuteKeepsTheVolume)
{
    std::vector<std::string> seen;
    Run("", [&](TPlatform* platform) {
        TGameState* state = TGameState::GetInstance();
        auto* handler = new TScriptedHandler(&seen, "a");
        handler->mConsume = "mute";
        state->RegisterHandler(handler);
        state->SetState("mute", "1");
        // The volume is untouched because the state's own muting is skipped once a handler has
        // consumed the change.
        EXPECT_FLOAT_EQ(platform->GetSoundManager()->GetGroupVolume(-1), 1.0f);
        EXPECT_STREQ(state->GetState("mute").CStr(), "1");  // stored all the same
    });
}

TEST_F(GameStateTest, AConsumedChangeReachesNoLaterHandler)
{
    std::vector<std::string> seen;
    Run("", [&](TPlatform*) {
        TGameState* state = TGameState::GetInstance();
        auto* first = new TScriptedHandler(&seen, "first");
        first->mConsume = "score";
        state->RegisterHandler(first);
        state->RegisterHandler(new TScriptedHandler(&seen, "second"));
        EXPECT_EQ(state->HandlerCount(), 2);
        state->SetState("score", "10");
        state->SetState("level", "2");
    });
    // Compared after Run, so anything the shutdown passed to the handlers would show up here too.
    EXPECT_EQ(seen, std::vector<std::string>({"first:score=10", "first:level=2", "second:level=2"}));
}

TEST_F(GameStateTest, ReadsGoThroughEveryHandlerAndTheLastAnswerWins)
{
    std::vector<std::string> seen;
    Run("", [&](TPlatform*) {
        TGameState* state = TGameState::GetInstance();
        // Both handlers answer for the same key. The second is given "first" as the current value
        // and replaces it.
        auto* first = new TScriptedHandler(&seen, "first");
        first->mOverrideKey = "systemmode";
        first->mOverrideValue = "first";
        auto* second = new TScriptedHandler(&seen, "second");
        second->mOverrideKey = "systemmode";
        second->mOverrideValue = "second";
        state->RegisterHandler(first);
        state->RegisterHandler(second);
        EXPECT_STREQ(state->GetState("systemmode").CStr(), "second");
        EXPECT_STREQ(state->GetState("other").CStr(), "");
    });
}

TEST_F(GameStateTest, QueriesStopAtTheFirstYes)
{
    std::vector<std::string> seen;
    Run("", [&](TPlatform*) {
        TGameState* state = TGameState::GetInstance();
        // With no handler in the chain every question is answered with no.
        EXPECT_FALSE(state->QueryRestartMode());
        EXPECT_FALSE(state->QueryJumpToMenu());
        EXPECT_FALSE(state->QueryPaused());
        EXPECT_FALSE(state->QueryMuteGame());
        auto* first = new TScriptedHandler(&seen, "first");
        first->mRestart = true;
        state->RegisterHandler(first);
        state->RegisterHandler(new TScriptedHandler(&seen, "second"));
        // Forgets whatever was asked since the handlers were registered, so only the two queries
        // below are compared.
        seen.clear();
        EXPECT_TRUE(state->QueryRestartMode());
        EXPECT_FALSE(state->QueryPaused());
    });
    // The first handler's yes to the restart keeps the second from being asked; its no to the
    // pause passes the question on.
    EXPECT_EQ(seen, std::vector<std::string>({"first?restart", "first?paused", "second?paused"}));
}

// The handler modules, copied where a test needs them.
class HandlerModuleTest : public EngineTest {
protected:
    // The variable tells the test modules where to write. As a member it stays set until the
    // fixture goes, so handlers destroyed during the engine's shutdown can still leave their
    // lines.
    HandlerModuleTest() : mTrace("VL_TEST_HANDLER_TRACE", mTemp / "trace.txt") {}

    // The target is relative to the test's temporary folder. Copying throws if the file is already
    // there, so a name placed twice fails the test.
    void Place(const char* module, const std::string& where)
    {
        std::filesystem::create_directories(std::filesystem::path(mTemp / where).parent_path());
        std::filesystem::copy_file(std::string(VL_HANDLER_MODULE_DIR) + "/" + module, mTemp / where);
    }
    // The folder that Place fills under "wd/assets".
    std::string Assets() const { return WorkFolder() + "/assets"; }

    ScopedEnv mTrace;
};

TEST_F(HandlerModuleTest, ModulesLoadOnlyFromTheInstallationsAssetFolder)
{
    // Only a and b end up in the chain. The modules c, d and d2 are found but refused, e lies one
    // level too deep, and the last two are outside the asset folder.
    Place("record.vlmod", "wd/assets/a.vlmod");
    Place("record.vlmod", "wd/assets/b.vlmod.bak");  // contains ".vlmod": tried too
    Place("no_destroy.vlmod", "wd/assets/c.vlmod");
    Place("null.vlmod", "wd/assets/d.vlmod");
    Place("no_table.vlmod", "wd/assets/d2.vlmod");
    Place("record.vlmod", "wd/assets/sub/e.vlmod");  // not at the top level
    Place("record.vlmod", "xdg/TestPublisher/TestGame/evil.vlmod");
    Place("record.vlmod", "xdg/common/TestPublisher/TestGame/evil2.vlmod");
    Run("", [&](TPlatform*) {
        TGameState* state = TGameState::GetInstance();
        // The run function's own pass looked in the program's folder: nothing there.
        EXPECT_EQ(state->HandlerCount(), 0);
        // A file held in memory under a fitting name must not be taken for a module; 12 is the
        // length of its text without the zero byte.
        RegisterMemoryFile("memory.vlmod", "not a module", 12);
        EXPECT_EQ(LoadGameStateModules(Assets().c_str()), 2);
        EXPECT_EQ(state->HandlerCount(), 2);
        EXPECT_STREQ(state->GetState("override").CStr(), "from module");
        EXPECT_FALSE(state->QueryPaused());
        // The module answers the pause question from this key, which shows that changes reach it
        // as well as reads.
        state->SetState("hold", "1");
        EXPECT_TRUE(state->QueryPaused());
    });
    // The two loaded ones, and the one whose handler had no callbacks.
    EXPECT_EQ(mTemp.Read("trace.txt"), "destroyed\ndestroyed\ndestroyed\n");
}

TEST_F(HandlerModuleTest, EveryChangeGoesDownTheChainUntilAModuleConsumesIt)
{
    // The expected text has the record module ahead of the sparse one, so 1.vlmod must come before
    // 2.vlmod in the chain.
    Place("record.vlmod", "wd/assets/1.vlmod");
    Place("sparse.vlmod", "wd/assets/2.vlmod");
    // Both modules write to this one file, so it shows the order between them. It is set before
    // Run, because the modules are loaded inside.
    ScopedEnv events("VL_TEST_HANDLER_EVENTS", mTemp / "events.txt");
    Run("", [&](TPlatform*) {
        TGameState* state = TGameState::GetInstance();
        ASSERT_EQ(LoadGameStateModules(Assets().c_str()), 2);
        state->SetState("consume", "a");
        state->SetState("score", "7");
        // Handlers are told the plain key and the new count, "visits=1", not the key with its plus
        // signs.
        state->SetState("++visits", "");
        // The sparse module leaves reads and questions to the defaults.
        EXPECT_STREQ(state->GetState("override").CStr(), "from module");
        EXPECT_STREQ(state->GetState("score").CStr(), "7");
        EXPECT_FALSE(state->QueryRestartMode());
        state->SetState("restart", "1");
        EXPECT_TRUE(state->QueryRestartMode());
        EXPECT_FALSE(state->QueryJumpToMenu());
        EXPECT_FALSE(state->QueryMuteGame());
    });
    // The sparse module has no line for "consume", since the record module consumed that change.
    EXPECT_EQ(mTemp.Read("events.txt"),
              "consume=a\n"
              "score=7\nsparse:score=7\n"
              "visits=1\nsparse:visits=1\n"
              "restart=1\nsparse:restart=1\n");
}

TEST_F(HandlerModuleTest, AModuleThatFailsToLoadAnswersNothing)
{
    Place("no_destroy.vlmod", "wd/assets/c.vlmod");
    Place("null.vlmod", "wd/assets/d.vlmod");
    Place("no_table.vlmod", "wd/assets/t.vlmod");
    Place("record.vlmod", "xdg/TestPublisher/TestGame/evil.vlmod");
    Run("", [&](TPlatform*) {
        // The names fail in different ways: three modules are refused for what they contain, the
        // "user:" one exists but lies outside the asset folder, and the last is not there at all.
        for (const char* name : {"c.vlmod", "d.vlmod", "t.vlmod", "user:evil.vlmod", "missing.vlmod"}) {
            TDllGameState handler;
            EXPECT_FALSE(handler.Load(name, Assets().c_str())) << name;
            // A loaded record module would consume this key and answer "from module" for the next,
            // so the plain answers show that no module stands behind the handler.
            EXPECT_FALSE(handler.HandleEvent("consume", "1"));
            EXPECT_STREQ(handler.GetValue("override", "given"), "given");
            EXPECT_FALSE(handler.QueryRestartMode());
            EXPECT_FALSE(handler.QueryJumpToMenu());
            EXPECT_FALSE(handler.QueryMuteGame());
            EXPECT_FALSE(handler.QueryPaused());
        }
    });
    EXPECT_TRUE(LogHas("Module refused"));
    EXPECT_TRUE(LogHas("gave a handler without callbacks"));
    EXPECT_EQ(mTemp.Read("trace.txt"), "destroyed\n");  // the table-less handler, freed at once
}

}  // namespace

namespace {

// Unnamed namespaces in one source file are the same namespace, so the fixtures above can be used
// here as well.
TWindowScript* MainScript()
{
    return TWindowManager::GetInstance()->GetScript();
}

TEST_F(GameStateTest, ScriptsReadAndWriteTheGameStateThroughItsBindings)
{
    Run("", [](TPlatform* platform) {
        TWindowScript* script = MainScript();
        ASSERT_NE(script, nullptr);
        TGameState* state = TGameState::GetInstance();
        // Numbers from Lua are stored as text, 5 as "5" and 12.5 as "12.5". The plus signs work
        // here too, and the 'x' is ignored.
        EXPECT_EQ(script->DoLuaString("SetState(kLevel, 5) SetState(kScore, 12.5) _SetState('++visits', 'x')"), 0);
        EXPECT_STREQ(state->GetState("level").CStr(), "5");
        EXPECT_STREQ(state->GetState("score").CStr(), "12.5");
        EXPECT_STREQ(state->GetState("visits").CStr(), "1");
        state->SetState("gamemode", "free");
        // A return of 0 means the script ran. The final 1 leaves its one result on the stack, and
        // the Pop call has to take it off again.
        EXPECT_EQ(script->DoLuaString("return GetState(kGameMode)", -1, 1), 0);
        EXPECT_STREQ(script->PopString().CStr(), "free");

        EXPECT_EQ(script->DoLuaString("return QueryMuteGame()", -1, 1), 0);
        EXPECT_FALSE(script->PopBool());
        // The mute set by the script goes the same way as one set from C++, so it silences the
        // sound too.
        EXPECT_EQ(script->DoLuaString("SetState(kMute, 1) return QueryMuteGame()", -1, 1), 0);
        EXPECT_TRUE(script->PopBool());
        EXPECT_FLOAT_EQ(platform->GetSoundManager()->GetGroupVolume(-1), 0.0f);
        EXPECT_EQ(script->DoLuaString("return QueryRestartMode() or QueryJumpToMenu()", -1, 1), 0);
        EXPECT_FALSE(script->PopBool());
    });
}

TEST_F(GameStateTest, AScriptThatKeptABindingGetsAnErrorOnceTheGameStateIsGone)
{
    Run("", [&](TPlatform*) {
        TWindowScript* script = MainScript();
        // The global keeps the function itself, so it can still be called after the name GetState
        // has been removed.
        ASSERT_EQ(script->DoLuaString("keptGetState = GetState"), 0);
        // Destroying the state in the middle of a run removes the bindings from Lua. The kept
        // function has to raise a Lua error then, as there is no object left to read from, and the
        // shutdown after the body finds the state already gone.
        TGameState::Destroy();
        EXPECT_NE(script->DoLuaString("return keptGetState('level')", -1, 1), 0);
        EXPECT_EQ(script->DoLuaString("return GetState == nil", -1, 1), 0);
        EXPECT_TRUE(script->PopBool());
    });
    EXPECT_TRUE(LogHas("Lua error"));
}

}  // namespace

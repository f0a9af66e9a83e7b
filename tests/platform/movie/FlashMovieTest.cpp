/*
 * Runs TFlashMovie against a fake player and checks what it asks of that player and what it does
 * to the window manager and the mouse cursor. The fake host and its controls share one
 * TPlayerScript: they append requests to it as lines of text and take their answers from its
 * fields, so a test can change the player's behaviour while a movie runs. The fixture installs the
 * host before a test and removes it afterwards. Most tests go through RunWithDisplay, which sets
 * up a display and empties the list of calls before the test's own steps begin.
 */
#include "platform/app/EngineFixture.h"

#include "core/base/SystemHelpers.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/app/Settings.h"
#include "platform/movie/TFlashMovie.h"
#include "platform/app/TPlatform.h"
#include "platform/renderer/TDXContext.h"
#include "platform/renderer/TDisplayEnvironment.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/renderer/TRenderer.h"

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Narrow(const std::u16string& text)
{
    return Utf16ToUtf8(text.c_str()).CStr();
}

// A value that holds none of the three kinds is shown as "-".
std::string Show(const TMovieValue& value)
{
    if (std::holds_alternative<bool>(value))
        return std::get<bool>(value) ? "true" : "false";
    if (std::holds_alternative<int32_t>(value))
        return std::to_string(std::get<int32_t>(value));
    if (std::holds_alternative<std::u16string>(value))
        return Narrow(std::get<std::u16string>(value));
    return "-";
}

// What the fake player does and was asked; shared by its host and controls.
struct TPlayerScript {
    // The major version sits in the high 16 bits. The low bits are not zero, so code that compared
    // the whole number with 8 would go wrong.
    int32_t version = 8 << 16 | 0x1234;  // major version 8
    // The answer to GetVariable: names separated by semicolons.
    std::u16string textVariableNames;
    bool playing = true;
    bool exists = true;
    // Raised and lowered by the constructor and destructor of TFakeControl, so a value above zero
    // after a stop means that a control was kept.
    int liveControls = 0;
    std::vector<std::string> calls;
};

// Keeps a bare pointer to the script, which must therefore outlive the control; the destructor
// still writes to it.
class TFakeControl : public TMovieControl {
public:
    explicit TFakeControl(TPlayerScript* script) : mScript(script) { ++mScript->liveControls; }
    ~TFakeControl() override { --mScript->liveControls; }

    bool Exists() override { return mScript->exists; }
    bool PutProperty(const std::u16string& name, const TMovieValue& value) override
    {
        mScript->calls.push_back("put " + Narrow(name) + "=" + Show(value));
        // A put of any other property is recorded too, but reported as failed.
        return name == u"Movie" || name == u"Loop";
    }
    bool GetProperty(const std::u16string& name, TMovieValue* value) override
    {
        // Reads of properties are not recorded, so polling IsPlaying leaves the list of calls
        // unchanged.
        if (name != u"Playing")
            return false;
        *value = mScript->playing;
        return true;
    }
    bool CallMethod(const std::u16string& name, const std::vector<std::u16string>& arguments, TMovieValue* result) override
    {
        std::string call = "call " + Narrow(name);
        for (const std::u16string& argument : arguments)
            call += " [" + Narrow(argument) + "]";
        // Returns before the call is recorded, so the version query does not appear in the lists
        // that the tests compare.
        if (name == u"FlashVersion") {
            *result = mScript->version;
            return true;
        }
        mScript->calls.push_back(call);
        if (name == u"GetVariable") {
            if (result)
                *result = mScript->textVariableNames;
            return true;
        }
        // An unknown method has been recorded by now and is then reported as failed.
        return name == u"Stop" || name == u"Play" || name == u"SetVariable";
    }
    void BlockRightButton() override { mScript->calls.push_back("block right button"); }

private:
    TPlayerScript* mScript;
};

class TFakeMovieHost : public TMovieHost {
public:
    explicit TFakeMovieHost(TPlayerScript* script) : mScript(script) {}
    std::unique_ptr<TMovieControl> CreateControl(const TString& programId, const TRect& area,
                                                 bool blockGameInput) override
    {
        // Prints the right and bottom edges as the size, which is correct for an area that starts
        // at 0, 0. A full-screen blocking control reads "create <program> blocking 1024x768".
        mScript->calls.push_back(std::string("create ") + programId.CStr() + (blockGameInput ? " blocking" : "") + " " +
                                 std::to_string(area.right) + "x" + std::to_string(area.bottom));
        return std::make_unique<TFakeControl>(mScript);
    }
    // Clear this before the first Play to act as a machine on which the control library cannot be
    // started.
    bool mLibraryPresent = true;

protected:
    bool Start() override { return mLibraryPresent; }

private:
    TPlayerScript* mScript;
};

// Makes one row per pair, with the label in the first cell and the text in the second. Nothing is
// escaped, so the strings must not contain characters such as "<" or "&".
std::string Spreadsheet(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::string text = "<Workbook><Worksheet><Table>";
    for (const auto& [label, value] : rows)
        text += "<Row><Cell><Data>" + label + "</Data></Cell><Cell><Data>" + value + "</Data></Cell></Row>";
    return text + "</Table></Worksheet></Workbook>";
}

// The engine with a display, a movie file in its assets and the fake player installed.
class FlashMovieTest : public EngineTest {
protected:
    FlashMovieTest() : mHost(&mPlayer)
    {
        // The fake player does not open the file; it has to be there because Play refuses a path
        // that does not exist.
        mTemp.Write("wd/assets/movies/intro.swf", "FWS");
        SetMovieHost(&mHost);
    }
    // Runs before the members are destroyed, so the engine's pointer to mHost is gone before mHost
    // is.
    ~FlashMovieTest() override { SetMovieHost(nullptr); }

    void RunWithDisplay(TBody body)
    {
        Run("", [&](TPlatform* platform) {
            platform->SetDisplay(1024, 768, false);
            // Cleared after the display is set, so that index 0 is the first request made by the
            // test body.
            mPlayer.calls.clear();
            body(platform);
        });
    }

    static TWindowManager* Manager() { return TWindowManager::GetInstance(); }
    static bool MouseVisible() { return TPlatform::GetInstance()->GetData()->mMouseVisible; }

    // Declared before mHost, which holds its address, so it is built first and destroyed last.
    TPlayerScript mPlayer;
    TFakeMovieHost mHost;
};

TEST_F(FlashMovieTest, WithoutAPlayerNoMovieStartsAndTheCutSceneIsSkipped)
{
    // Takes away the host that the fixture's constructor installed.
    SetMovieHost(nullptr);
    Run("", [&](TPlatform* platform) {
        platform->SetDisplay(1024, 768, false);
        // As the career plays its cut-scenes: it goes on when the movie does not play.
        auto cutScene = std::make_unique<TFlashMovie>("movies/intro.swf");
        EXPECT_FALSE(cutScene->Play(false, false, true));
        EXPECT_FALSE(cutScene->IsPlaying());
        EXPECT_EQ(cutScene->GetFlashVersion(), 0);
        cutScene.reset();
        TFlashMovie scripted("movies/intro.swf");
        // The arguments are, in order, looping, text variables and cut-scene mode. A failed Play
        // must leave the manager's flags and the cursor as they were, or the game would stay
        // without input.
        EXPECT_FALSE(scripted.Play(true, true, false));
        EXPECT_FALSE(Manager()->mMoviePlaying);
        EXPECT_FALSE(Manager()->mMovieBlocksInput);
        EXPECT_TRUE(MouseVisible());
    });
}

TEST_F(FlashMovieTest, APlayerOlderThanTheRequiredVersionPlaysNothingAndLeavesNoControl)
{
    RunWithDisplay([&](TPlatform*) {
        // An empty setting requires version 4, and text variables raise the requirement to at
        // least 6, even over a setting of "3". The fourth row has version 0x0005FFFF: its major
        // part is 5, so it is refused however large the low part is.
        const struct {
            const char* setting;
            bool textVariables;
            int32_t version;
            const char* created;
            bool plays;
        } cases[] = {
            {"8", false, 7 << 16, "create ShockwaveFlash.ShockwaveFlash.8 blocking 1024x768", false},
            {"8", false, 8 << 16, "create ShockwaveFlash.ShockwaveFlash.8 blocking 1024x768", true},
            {"", false, 4 << 16, "create ShockwaveFlash.ShockwaveFlash.4 blocking 1024x768", true},
            {"", true, 5 << 16 | 0xFFFF, "create ShockwaveFlash.ShockwaveFlash.6 blocking 1024x768", false},
            {"3", true, 6 << 16, "create ShockwaveFlash.ShockwaveFlash.6 blocking 1024x768", true},
        };
        for (const auto& c : cases) {
            SetSetting("flashmajorversion", c.setting);
            mPlayer.version = c.version;
            mPlayer.calls.clear();
            // Destroyed at the end of each pass, which releases its control and shows the cursor
            // again, so every row starts from the same state.
            TFlashMovie movie("movies/intro.swf");
            EXPECT_EQ(movie.Play(false, c.textVariables, false), c.plays) << c.setting << " " << c.version;
            ASSERT_FALSE(mPlayer.calls.empty());
            // The control is created even in the rows that are refused, because the version can
            // only be asked of a control. The count below shows that it is then given up.
            EXPECT_EQ(mPlayer.calls[0], c.created);
            EXPECT_EQ(mPlayer.liveControls, c.plays ? 1 : 0);
            EXPECT_EQ(Manager()->mMoviePlaying, c.plays);
            EXPECT_EQ(MouseVisible(), !c.plays);
        }
        EXPECT_EQ(mPlayer.liveControls, 0);
        EXPECT_FALSE(Manager()->mMoviePlaying);
        EXPECT_TRUE(MouseVisible());
    });
}

TEST_F(FlashMovieTest, TheMovieIsLoadedByItsFullPathAndLoopsWhenAsked)
{
    RunWithDisplay([&](TPlatform*) {
        TFlashMovie movie("movies/intro.swf");
        ASSERT_TRUE(movie.Play(true, false, false));
        // Resolves links and dots to give the one absolute path that the player must receive;
        // canonical fails if the file does not exist.
        const std::string path = std::filesystem::canonical(WorkFolder() + "/assets/movies/intro.swf");
        // The whole list is compared: without text variables there is no Stop, SetVariable or Play
        // call, and setting Movie is enough to start.
        EXPECT_EQ(mPlayer.calls, std::vector<std::string>({"create ShockwaveFlash.ShockwaveFlash.4 blocking 1024x768",
                                                           "put Movie=" + path, "put Loop=true"}));
        EXPECT_TRUE(movie.IsPlaying());
        // The movie asks the control each time and keeps no answer of its own. It counts as
        // playing only while the control exists and its Playing property is true.
        mPlayer.playing = false;
        EXPECT_FALSE(movie.IsPlaying());
        mPlayer.playing = true;
        mPlayer.exists = false;  // the control's window has gone
        EXPECT_FALSE(movie.IsPlaying());
        mPlayer.exists = true;

        TFlashMovie missing("movies/none.swf");
        EXPECT_FALSE(missing.Play(false, false, false));
        // The one live control belongs to the first movie, which is still in scope; the failed one
        // adds none.
        EXPECT_EQ(mPlayer.liveControls, 1);
    });
}

TEST_F(FlashMovieTest, TextVariablesComeFromTheStringTable)
{
    // Rows reach the movie in two ways: because the player names them, or because the label starts
    // with "FLASH_", which is cut off so that "FLASH_skip" sets "skip". The row "unused" is not
    // named and "flash1_1" lacks the prefix, so neither is sent.
    mTemp.Write("wd/assets/strings.xml",
                Spreadsheet({{"title", "Gr\xc3\xbc\xc3\x9f Gott"}, {"credits", "Credits"}, {"unused", "-"},
                             {"FLASH_skip", "Skip"}, {"flash1_1", "old style"}}));
    RunWithDisplay([&](TPlatform*) {
        // A name counts only when a semicolon follows it: "title;credits" sets title alone, while
        // "title;credits;" sets both.
        for (const char16_t* names : {u"title;credits", u"title;credits;"}) {
            mPlayer.textVariableNames = names;
            mPlayer.calls.clear();
            TFlashMovie movie("movies/intro.swf");
            ASSERT_TRUE(movie.Play(false, true, false));
            // The movie is stopped while its variables are filled in and started again after the
            // last one, so it does not run with half of its texts.
            std::vector<std::string> expected = {"call Stop", "call GetVariable [textvarnames]",
                                                 "call SetVariable [title] [Gr\xc3\xbc\xc3\x9f Gott]"};
            if (names[std::char_traits<char16_t>::length(names) - 1] == u';')
                expected.push_back("call SetVariable [credits] [Credits]");
            expected.push_back("call SetVariable [skip] [Skip]");
            expected.push_back("call Play");
            // Skips the first three calls, which create the control and set Movie and Loop.
            EXPECT_EQ(std::vector<std::string>(mPlayer.calls.begin() + 3, mPlayer.calls.end()), expected);
        }
    });
}

TEST_F(FlashMovieTest, ACutSceneKeepsClicksFromTheGameUntilItStops)
{
    RunWithDisplay([&](TPlatform*) {
        TFlashMovie movie("movies/intro.swf");
        ASSERT_TRUE(movie.Play(false, false, true));
        EXPECT_EQ(mPlayer.calls.front(), "create ShockwaveFlash.ShockwaveFlash.4 1024x768");  // no blocker window
        EXPECT_EQ(mPlayer.calls.back(), "block right button");
        EXPECT_TRUE(Manager()->mMoviePlaying);
        EXPECT_TRUE(Manager()->mMovieBlocksInput);
        EXPECT_FALSE(MouseVisible());
        // Stop gives up the control at once, without waiting for the movie object to be destroyed.
        movie.Stop();
        EXPECT_FALSE(Manager()->mMoviePlaying);
        EXPECT_FALSE(Manager()->mMovieBlocksInput);
        EXPECT_TRUE(MouseVisible());
        EXPECT_EQ(mPlayer.liveControls, 0);
    });
}

// What the window shows at a place: the last frame presented there.
uint32_t ShownAt(TPlatform* platform, int x, int y)
{
    SDL_Surface* shown = SDL_GetWindowSurface(platform->GetData()->mMainWindow);
    // The pitch counts bytes, so the row is found with a byte pointer before it is read as 32-bit
    // pixels.
    const uint8_t* row = static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch;
    uint8_t r, g, b;
    SDL_GetRGB(reinterpret_cast<const uint32_t*>(row)[x], shown->format, &r, &g, &b);
    // Alpha is left out, so black is exactly 0 whatever the surface keeps in its spare bits.
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// Where the movie was, a black frame is shown at once when it stops; the
// cursor, taken up afresh, is drawn over it at the next mouse message.
TEST_F(FlashMovieTest, WhenAMovieStopsTheScreenIsBlackAndTheCursorIsDrawnOverIt)
{
    RunWithDisplay([&](TPlatform* platform) {
        TRenderer* renderer = TRenderer::GetInstance();
        ASSERT_TRUE(renderer->BeginDraw(false));
        // A coloured frame comes first; otherwise the black seen later could be left over from an
        // empty screen.
        renderer->FillRect(TRect(0, 0, 1024, 768), TColor(0.2f, 0.4f, 0.6f, 1.0f));
        renderer->EndDraw(true);
        ASSERT_NE(ShownAt(platform, 100, 100), 0u);

        TFlashMovie movie("movies/intro.swf");
        ASSERT_TRUE(movie.Play(false, false, false));
        movie.Stop();
        EXPECT_EQ(ShownAt(platform, 100, 100), 0u);
        // The last pixel of the 1024 by 768 window, to show that the black frame covers all of it.
        EXPECT_EQ(ShownAt(platform, 1023, 767), 0u);

        TDisplayEnvironment::Get().SetMouseOnScreen({500, 400});
        TDxDisplayHandler::GetInstance()->UpdateCursor(500, 400);
        TDxDisplayHandler::GetInstance()->PresentCursorChanges();
        int arrow = 0, other = 0;
        for (int y = 380; y < 460; ++y)
            for (int x = 480; x < 560; ++x) {
                // The cursor image may cover 32 by 32 pixels from two pixels left of and above the
                // mouse: x from 498 to 529 and y from 398 to 429. In the 80 by 80 area searched,
                // pixels that are not black are counted inside and outside that square, and
                // outside there must be none.
                const bool underCursor = x >= 498 && x < 530 && y >= 398 && y < 430;
                (underCursor ? arrow : other) += ShownAt(platform, x, y) != 0;
            }
        EXPECT_GT(arrow, 20);
        EXPECT_EQ(other, 0);
    });
}

TEST_F(FlashMovieTest, StoppingAMovieThatNeverStartedLeavesAnotherOnePlaying)
{
    RunWithDisplay([&](TPlatform* platform) {
        TFlashMovie playing("movies/intro.swf");
        ASSERT_TRUE(playing.Play(false, false, true));
        TFlashMovie idle("movies/intro.swf");  // made while the cursor is hidden
        // Changes the cursor away from the hidden state that idle found when it was made, so that
        // the restoring done by Stop can be seen.
        platform->SetMouseVisible(true);
        idle.Stop();
        EXPECT_FALSE(MouseVisible());  // its own flag restored
        EXPECT_TRUE(Manager()->mMoviePlaying);
        EXPECT_TRUE(Manager()->mMovieBlocksInput);
        // The control of the movie that plays; idle never had one to release.
        EXPECT_EQ(mPlayer.liveControls, 1);
    });
}

TEST_F(FlashMovieTest, ABrokenDisplayOrAMissingControlLibraryPlaysNothing)
{
    RunWithDisplay([&](TPlatform*) {
        SetSetting("dxbroken", "1");
        TFlashMovie movie("movies/intro.swf");
        EXPECT_FALSE(movie.Play(false, false, false));
        // The setting is checked before the host is asked for anything, so not even a control is
        // created.
        EXPECT_TRUE(mPlayer.calls.empty());
        SetSetting("dxbroken", "0");
    });
    // A second script for the second host, so that its calls are not mixed with those of the
    // fixture's player.
    TPlayerScript player;
    TFakeMovieHost noLibrary(&player);
    noLibrary.mLibraryPresent = false;
    SetMovieHost(&noLibrary);
    RunWithDisplay([&](TPlatform*) {
        TFlashMovie movie("movies/intro.swf");
        EXPECT_FALSE(movie.Play(false, false, false));
        // Tried twice because a host whose Start failed must not be taken for a started one on the
        // next attempt.
        EXPECT_FALSE(movie.Play(false, false, false));
        EXPECT_TRUE(player.calls.empty());
        EXPECT_TRUE(MouseVisible());
    });
}

TEST_F(FlashMovieTest, ScriptsPlayAMovieAndACloseRequestEndsIt)
{
    RunWithDisplay([&](TPlatform* platform) {
        TWindowScript* script = Manager()->GetScript();
        // A result of 0 means that the script ran. Each string leaves one value, which the PopBool
        // after it takes off again.
        ASSERT_EQ(script->DoLuaString("return StartMovie('movies/intro.swf', false, false)", -1, 1), 0);
        EXPECT_TRUE(script->PopBool());
        ASSERT_EQ(script->DoLuaString("return IsMoviePlaying()", -1, 1), 0);
        EXPECT_TRUE(script->PopBool());
        ASSERT_EQ(script->DoLuaString("return StartMovie('movies/none.swf', false, false)", -1, 1), 0);
        EXPECT_FALSE(script->PopBool());
        EXPECT_EQ(mPlayer.liveControls, 0);  // the first one stopped for the second
        ASSERT_EQ(script->DoLuaString("return StartMovie('movies/intro.swf', false, true)", -1, 1), 0);
        EXPECT_TRUE(script->PopBool());
        platform->GetData()->mPendingClose = true;
        TPlatformEvent event;
        // Other events may be delivered before the close event; the limit of ten keeps a failure
        // from looping forever.
        for (int calls = 0; calls < 10 && event.type != kEventClose; ++calls)
            platform->GetNextEvent(&event);
        EXPECT_EQ(event.type, kEventClose);
        EXPECT_EQ(mPlayer.liveControls, 0);
        EXPECT_FALSE(Manager()->mMovieBlocksInput);
        // The close request has already ended the movie, so this also checks that StopMovie can be
        // called with nothing playing.
        ASSERT_EQ(script->DoLuaString("StopMovie() return IsMoviePlaying()", -1, 1), 0);
        EXPECT_FALSE(script->PopBool());
    });
}

}  // namespace

// The game played through from its first start, as a player would, by the
// test harness module beside the real program: the first start's name
// question, the title screen with the new player's name, Career, Italy's
// scene, its port, the world map, the stamp of the country that the
// tutorial opens first (France), the journey, France's scene (saved on
// arrival), the quit question and status 0. A second start reads that save
// back. Under an X server the same harness takes screenshots of the title
// screen and of a country scene with the HUD: each is what the display
// device presented, and is kept where people look.
#include "FramePpm.h"
#include "SelectingBot.h"
#include "XvfbScreen.h"

#include "core/files/AssetIndex.h"
#include "core/prefs/TPrefs.h"
#include "platform/app/Settings.h"
#include "platform/display/FramePng.h"
#include "shell/GameStartup.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// What the harness reported: its notes by name in the order taken, and the
// whole text.
struct TReport {
    std::map<std::string, std::vector<std::string>> notes;
    std::string text;

    // The note's value the time-th time it was taken; "" when it was not.
    std::string Note(const std::string& name, size_t time = 0) const
    {
        auto found = notes.find(name);
        return found != notes.end() && time < found->second.size() ? found->second[time] : "";
    }
    // A note that is a number; -1 when it was not taken or is no number.
    int Number(const std::string& name, size_t time = 0) const
    {
        const std::string value = Note(name, time);
        return !value.empty() && value.find_first_not_of("0123456789") == std::string::npos ? std::stoi(value) : -1;
    }
};

TReport ReadReport(const std::string& path)
{
    TReport report;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        report.text += line + "\n";
        const size_t equals = line.find('=');
        if (line.rfind("note ", 0) == 0 && equals != std::string::npos)
            report.notes[line.substr(5, equals - 5)].push_back(line.substr(equals + 1));
    }
    return report;
}

// A data file of the built content, whole.
std::string DataText(const std::string& name)
{
    std::ifstream in(std::string(VL_ASSET_DIR) + "/data/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A route's figure from Italy to France in the world map's data
// ("prices" in dollars, "distances" in days); -1 when it is not there.
int ItalyToFrance(const std::string& figures)
{
    const std::string data = DataText("worldmap.xml");
    const size_t italy = data.find("<italy>");
    const size_t line = data.find("<" + figures + " ", italy);
    const size_t france = data.find("france=\"", line);
    if (italy == std::string::npos || line == std::string::npos || france == std::string::npos)
        return -1;
    return std::stoi(data.substr(france + 8));
}

// The first number after `after` that follows `from`'s first place in the
// text; -1 when there is none.
double NumberAfter(const std::string& text, const std::string& from, const std::string& after)
{
    const size_t at = text.find(from);
    const size_t number = at == std::string::npos ? at : text.find(after, at);
    return number == std::string::npos ? -1 : std::stod(text.substr(number + after.size()));
}

// What a country's cellar pays for a bottle of the blend at the class, from
// the blend's average price and the country's multiplier in the data files:
// a fifth more per class, times the multiplier, in single precision, cut to
// whole dollars.
int CellarPrice(const std::string& blend, int classification, const std::string& country)
{
    const double average = NumberAfter(DataText("blend.xml"), "<" + blend + ">", "<avgprice>");
    const std::string prices = DataText("wineprices.xml");
    const size_t market = prices.find("<" + country + ">");
    const double multiplier =
        NumberAfter(prices.substr(market), "<" + blend + " ", "multiplier=\"");
    float factor = float(classification / 5.0 + 1.0);
    factor = factor * float(multiplier);
    return int(float(average) * factor);
}

// The player "Vintner" with a saved game in the program's own store, written
// by the game's own profile store as the program writes it: the career's
// start document with the edit applied. The store keeps each installation's
// data apart by the program's folder.
void WriteSavedGame(const std::filesystem::path& dataHome, const std::filesystem::path& programFolder,
                    const std::function<void(std::string&)>& edit)
{
    namespace fs = std::filesystem;
    PreInitGame();
    SetSetting("installkey", (fs::canonical(programFolder).string() + "/").c_str());
    const fs::path user = dataHome / VL_PUBLISHER / VL_GAME_NAME;
    const fs::path common = dataHome / "common" / VL_PUBLISHER / VL_GAME_NAME;
    fs::create_directories(user);
    fs::create_directories(common);
    SetDataFolders(user.c_str(), common.c_str(), "");
    CreateSettings();
    TProfileManager* profiles = GetProfileManager();
    profiles->CreateProfile("Vintner");
    profiles->SetActiveProfile("Vintner");
    std::string save = DataText("default_profile.xml");
    edit(save);
    GetSettings()->GetPrefs().SetString("SAVE", save.c_str(), profiles->FindProfile("Vintner"), true);
    DestroyProfileManager();
    DestroySettings();
    SetDataFolders("", "", "");
    ClearSettings();
}

// Italy's supplier's unit price of a supply or a grape in its data; -1
// when it is not there.
int ItalianPrice(const std::string& kind, const std::string& item)
{
    const std::string data = DataText("suppliers.xml");
    const size_t italy = data.find("<italy>");
    const size_t offer = data.find("<" + kind + " ", italy);
    const size_t end = data.find("/>", offer);
    const size_t price = data.find(" " + item + "=\"", offer);
    if (italy == std::string::npos || offer == std::string::npos || price == std::string::npos || price > end)
        return -1;
    return std::stoi(data.substr(price + item.size() + 3));
}

// The writing end of a pipe of steps ("steps-from PATH"), once the
// harness has come to that step and opened it; -1 when the run ended first
// or the time ran out. Writes to it wait for the harness to read.
int OpenStepPipe(const std::string& path, TProgramRun& run, int milliseconds)
{
    int pipe = -1;
    WaitFor([&] { return (pipe = open(path.c_str(), O_WRONLY | O_NONBLOCK)) >= 0 || !run.IsRunning(); },
            milliseconds);
    if (pipe >= 0)
        fcntl(pipe, F_SETFL, fcntl(pipe, F_GETFL) & ~O_NONBLOCK);
    return pipe;
}

// The first start: the name question answered and the title screen showing
// the name.
std::string StartsANewCareer()
{
    return "wait 60 window playername\n"
           "click-on playername\n"
           "type Vintner\n"
           "click-on ok\n"
           "wait 20 text activeProfileName Vintner\n"
           "note player\n";
}

// A later start: no name question (the title screen fades in; a click on
// the vineyard finishes the fades), Career and the saved game's scene.
std::string ContinuesTheCareer()
{
    return "wait 60 text activeProfileName Vintner\n"
           "note player\n"
           "click 512,730\n"
           "click-on menuCareer\n"
           "wait 60 value state viewing_scene\n";
}

// From a country's port over the world map to the place's scene.
std::string TravelsTo(const std::string& place)
{
    return "click-on show_worldmap\n"
           "wait 30 value state viewing_worldmap\n"
           "click-on " + place + "\n"
           "wait 90 value scene " + place + "\n";
}

// Career: a new career's first screen, Italy's scene (the opening has no
// film to show), with the tutorial's first message read.
std::string EntersItalysScene()
{
    return "click-on menuCareer\n"
           "wait 60 value state viewing_scene\n"
           "wait 20 window ok\n"
           "click-on ok\n"
           "wait 20 gone ok\n";
}

// A figure of Italy's winery in the game's data ("wineryprice",
// "viniculture_hire_value", "viniculture_hire_production"); -1 when it is
// not there.
int ItalysWinery(const std::string& figure)
{
    std::ifstream in(std::string(VL_ASSET_DIR) + "/data/wineries.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::string data = text.str();
    const size_t italy = data.find("<italy ");
    const size_t value = data.find(figure + "=\"", italy);
    if (italy == std::string::npos || value == std::string::npos)
        return -1;
    return std::stoi(data.substr(value + figure.size() + 2));
}

// In Italy's scene: the winery bought and its production screen up, the
// vineyard work hired there, and the grapes a day it yields shown.
std::string BuysItalysWineryAndHiresTheVineyardWork()
{
    return "click-on show_winery\n"
           "wait 20 window yes\n"
           "click-on yes\n"
           "wait 60 value state viewing_winery\n"
           "wait 20 window viniculturing\n"
           "wait 10 text grape_production Grapes per day: 0\n"
           "note money\n"
           "click-on viniculturing\n"
           "wait 20 window hire\n"
           "click-on hire\n"
           "wait 10 text grape_production Grapes per day: " +
           std::to_string(ItalysWinery("viniculture_hire_production")) +
           "\n"
           "note money\n";
}

// On the production screen of a winery without a blend: the chooser
// opened, turned from no blend to Chianti and Chianti chosen.
std::string ChoosesChianti()
{
    return "click-on change_blend\n"
           "wait 20 window blend_selector\n"
           "click-on next_blend\n"
           "wait 10 window select_blend\n"
           "click-on select_blend\n"
           "wait 10 gone blend_selector\n"
           "wait 10 value winery:italy chianti 0 5\n";
}

// Where the player is and what the player has.
std::string NotesWhereThePlayerStands()
{
    return "note scene\n"
           "note money\n"
           "note day\n";
}

// The quit question over whatever shows, answered Quit.
std::string Quits()
{
    return "close\n"
           "wait 20 window yes\n"
           "click-on yes\n";
}

class PlayThroughTest : public ProgramTest {
protected:
    // The program installed with the content the build made and the harness.
    PlayThroughTest() : mInstalled(mTemp / "install/ostravel"), mReportPath(mTemp / "report.txt")
    {
        namespace fs = std::filesystem;
        fs::create_directories(mTemp / "install");
        fs::copy_file(VL_GAME_PROGRAM, mInstalled);
        fs::copy_file(VL_HARNESS_MODULE, mTemp / "install/vlHarness.so");
        fs::create_directory_symlink(VL_ASSET_DIR, mTemp / "install/assets");
        mEnvironment.emplace_back("VL_TEST_HARNESS_REPORT", mReportPath);
        mEnvironment.emplace_back("VL_TEST_HARNESS_STEPS", "");
    }

    // One run of the program with these steps; its exit status and report.
    int Play(const std::string& steps, TReport& report, int limit)
    {
        std::filesystem::remove(mReportPath);
        for (auto& [name, value] : mEnvironment)
            if (name == "VL_TEST_HARNESS_STEPS")
                value = steps;
        const int status = Start({}, mInstalled)->Wait(limit);
        report = ReadReport(mReportPath);
        return status;
    }

    void ExpectCleanLog() const
    {
        const std::string log = LogText();
        for (const char* trouble : {"#####", "Lua error", "ERROR"})
            EXPECT_EQ(log.find(trouble), std::string::npos) << trouble << "\n" << log;
    }

    std::string mInstalled;
    std::string mReportPath;
};

TEST_F(PlayThroughTest, ANewPlayerTravelsToFranceQuitsAndTheNextStartGoesOnThere)
{
    const std::string firstSteps = StartsANewCareer() + EntersItalysScene() + NotesWhereThePlayerStands() +
                                   TravelsTo("france") +
                                   "wait 30 value state viewing_scene\n"
                                   "wait 10 log The game of Vintner is saved\n" +
                                   NotesWhereThePlayerStands() + Quits();
    TReport first;
    // Generous: a loaded machine with the sanitizers starts and loads slowly.
    ASSERT_EQ(Play(firstSteps, first, 240000), 0) << first.text << LogText();
    EXPECT_EQ(first.Note("player"), "Vintner");
    EXPECT_EQ(first.Note("scene"), "italy");
    EXPECT_EQ(first.Note("scene", 1), "france") << first.text;
    const int moneyAtStart = first.Number("money");
    const int dayAtStart = first.Number("day");
    const int moneyOnArrival = first.Number("money", 1);
    const int dayOnArrival = first.Number("day", 1);
    ASSERT_GT(moneyOnArrival, 0) << first.text;
    ASSERT_GE(dayAtStart, 0) << first.text;
    // The ticket from Italy to France and its travel days, as the world
    // map's data give them.
    ASSERT_GT(ItalyToFrance("prices"), 0);
    EXPECT_EQ(moneyOnArrival, moneyAtStart - ItalyToFrance("prices"));
    EXPECT_EQ(dayOnArrival, dayAtStart + ItalyToFrance("distances"));
    ExpectCleanLog();

    // The same player, in France, with what the ticket left and the days
    // the journey took.
    const std::string secondSteps = ContinuesTheCareer() + NotesWhereThePlayerStands() + Quits();
    TReport second;
    ASSERT_EQ(Play(secondSteps, second, 180000), 0) << second.text << LogText();
    EXPECT_EQ(second.Note("player"), "Vintner");
    EXPECT_EQ(second.Note("scene"), "france");
    EXPECT_EQ(second.Note("money"), std::to_string(moneyOnArrival));
    EXPECT_EQ(second.Note("day"), std::to_string(dayOnArrival));
    ExpectCleanLog();
}

TEST_F(PlayThroughTest, AConditionThatNeverHoldsEndsTheRunAtOnceAndTheReportSaysWhy)
{
    TReport report;
    // The status a failed step ends the program with.
    EXPECT_EQ(Play("wait 60 window playername\n"
                   "wait 2 value state viewing_scene\n"
                   "click-on playername\n",
                   report, kStartLimit + 30000),
              97);
    EXPECT_NE(report.text.find("ok: wait 60 window playername\n"), std::string::npos) << report.text;
    // No career runs at the first start's question.
    EXPECT_NE(report.text.find("failed: wait 2 value state viewing_scene: not within the time (seen: nothing)"),
              std::string::npos)
        << report.text;
    EXPECT_EQ(report.text.find("click-on"), std::string::npos) << "no step after the failed one";
}

// The number of distinct colours of a picture.
size_t ColourCount(const std::vector<uint32_t>& pixels)
{
    return std::set<uint32_t>(pixels.begin(), pixels.end()).size();
}

// The run under an X server whose screen is the game's 1024 x 768, with a
// window manager's answer to full-screen requests: the full-screen window
// shows the display device's picture one to one.
class PlayThroughOnScreenTest : public PlayThroughTest {
protected:
    PlayThroughOnScreenTest() : mServer(1024, 768)
    {
        for (auto& [name, value] : mEnvironment)
            if (name == "SDL_VIDEODRIVER")
                value = "x11";
        mEnvironment.emplace_back("DISPLAY", mServer.Display());
        // The X11 and D-Bus libraries that SDL loads keep allocations past
        // their unloading, where no suppression can name them.
        mEnvironment.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
    }

    // The screen and the presented frame of a shot: equal, and a real
    // picture; the screen is kept as a screenshot.
    void ExpectShot(const std::string& name, const std::string& keptAs)
    {
        int width = 0, height = 0, bufferWidth = 0, bufferHeight = 0;
        const std::vector<uint32_t> screen = ReadPpm(mTemp.Read(name + "-screen.ppm"), width, height);
        const std::vector<uint32_t> buffer = ReadPpm(mTemp.Read(name + "-buffer.ppm"), bufferWidth, bufferHeight);
        ASSERT_EQ(width, 1024) << name;
        ASSERT_EQ(height, 768) << name;
        ASSERT_EQ(bufferWidth, width) << name;
        ASSERT_EQ(bufferHeight, height) << name;
        const std::string shot = std::string(VL_SCREENSHOT_DIR) + "/" + keptAs;
        WriteFramePng(shot.c_str(), screen.data(), width, height, width);
        size_t differing = 0;
        for (size_t i = 0; i < screen.size(); ++i)
            differing += screen[i] != buffer[i];
        EXPECT_EQ(differing, 0u) << name << ": the screen is not the presented frame (" << shot << ")";
        EXPECT_GT(ColourCount(screen), 2000u) << name << " looks blank (" << shot << ")";
    }

    TXvfb mServer;
};

// The winery's screen comes from a new player's purchase and a hire of the
// vineyard work, which takes the hire's price and raises the grapes a day.
TEST_F(PlayThroughOnScreenTest, TheTitleScreenACountrySceneAndItsWineryShowThePresentedFrames)
{
    ASSERT_FALSE(mServer.Display().empty()) << "Xvfb did not start";
    TFullScreenRequests windowManager(mServer.Display(), 1024, 768);
    const std::string steps = StartsANewCareer() + "shot " + (mTemp / "title-screen.ppm") + " " +
                              (mTemp / "title-buffer.ppm") + "\n" + EntersItalysScene() +
                              "wait 20 window carreer_gui\n"
                              // The tutorial's note fades in over 450 ms.
                              "wait 20 window tutorial_note\n"
                              "pause 1.5\n"
                              "shot " + (mTemp / "scene-screen.ppm") + " " + (mTemp / "scene-buffer.ppm") + "\n" +
                              NotesWhereThePlayerStands() + BuysItalysWineryAndHiresTheVineyardWork() +
                              // The button's highlight fades out.
                              "move 600,200\n"
                              "pause 1.0\n"
                              "shot " + (mTemp / "winery-screen.ppm") + " " + (mTemp / "winery-buffer.ppm") + "\n" +
                              Quits();
    TReport report;
    ASSERT_EQ(Play(steps, report, 240000), 0) << report.text << LogText();
    ExpectShot("title", "playthrough-title-screen.png");
    ExpectShot("scene", "playthrough-italy-scene.png");
    ExpectShot("winery", "playthrough-italy-winery.png");
    const int start = report.Number("money");
    const int beforeHire = report.Number("money", 1);
    ASSERT_GT(ItalysWinery("wineryprice"), 0);
    ASSERT_GT(ItalysWinery("viniculture_hire_value"), 0);
    EXPECT_EQ(beforeHire, start - ItalysWinery("wineryprice")) << report.text;
    EXPECT_EQ(report.Number("money", 2), beforeHire - ItalysWinery("viniculture_hire_value")) << report.text;
    ExpectCleanLog();
}

// A player with bottled wine in stock sells part of it in Italy's cellar,
// typing the amount and clicking as a player does: the money rises and the
// stock falls by what the data files' prices say, and the cellar with its
// cart is kept as a screenshot.
TEST_F(PlayThroughOnScreenTest, WineInStockSellsInTheCellarAtTheCountrysPrice)
{
    ASSERT_FALSE(mServer.Display().empty()) << "Xvfb did not start";
    TFullScreenRequests windowManager(mServer.Display(), 1024, 768);
    // Twelve bottles of chianti at two stars and five of barolo at four, as
    // a career bottles them into the stock it saves.
    WriteSavedGame(mTemp / "xdg", mTemp / "install", [](std::string& save) {
        const std::string wines = "<wines>"
                                  "<wine_lot><blend>1</blend><classification>2</classification>"
                                  "<quantity>12</quantity></wine_lot>"
                                  "<wine_lot><blend>5</blend><classification>4</classification>"
                                  "<quantity>5</quantity></wine_lot></wines>";
        const size_t at = save.find("<wines></wines>");
        ASSERT_NE(at, std::string::npos);
        save.replace(at, 15, wines);
    });
    const int chianti = CellarPrice("chianti", 2, "italy");
    const int barolo = CellarPrice("barolo", 4, "italy");
    ASSERT_GT(chianti, 0);
    ASSERT_GT(barolo, 0);
    // The front lot's amount (barolo's, the last in the list): its field
    // emptied and three typed.
    const std::string steps = "wait 60 text activeProfileName Vintner\n"
                              "click 512,730\n"
                              "click-on menuCareer\n"
                              "wait 60 value state viewing_scene\n"
                              "wait 20 window ok\n"
                              "click-on ok\n"
                              "wait 20 gone ok\n"
                              "note money\n"
                              "note wines\n"
                              "click-on show_cellar\n"
                              "wait 30 value state viewing_cellar\n"
                              "wait 10 window buy_cart_disabled\n"
                              "click-on amount\n"
                              "key backspace\n"
                              "key backspace\n"
                              "type 3\n"
                              "click-on add\n"
                              "wait 10 window sell_cart\n"
                              "wait 10 text total $" + std::to_string(3 * barolo) + "\n"
                              "pause 1\n"
                              "shot " + (mTemp / "cellar-screen.ppm") + " " + (mTemp / "cellar-buffer.ppm") + "\n"
                              "click-on sell_cart\n"
                              "wait 10 gone sell_cart\n"
                              "note money\n"
                              "note wines\n" +
                              Quits();
    TReport report;
    ASSERT_EQ(Play(steps, report, 240000), 0) << report.text << LogText();
    EXPECT_EQ(report.Note("wines"), "1/2:12 5/4:5") << report.text;
    EXPECT_EQ(report.Number("money", 1), report.Number("money") + 3 * barolo) << report.text;
    EXPECT_EQ(report.Note("wines", 1), "1/2:12 5/4:2") << report.text;
    ExpectShot("cellar", "playthrough-cellar-cart.png");
    ExpectCleanLog();
}

// At Italy's supplier the player clicks an offer, types an amount and
// presses Return, scrolls down to the grapes and does the same, and buys
// the cart; the money falls by what the supplier's data asks and the stock
// grows. The shop with its filled cart is kept as a screenshot.
TEST_F(PlayThroughOnScreenTest, APlayerBuysSuppliesAndGrapesAtItalysSupplier)
{
    ASSERT_FALSE(mServer.Display().empty()) << "Xvfb did not start";
    TFullScreenRequests windowManager(mServer.Display(), 1024, 768);
    const int labels = ItalianPrice("supplies", "labels");
    const int barbera = ItalianPrice("seeds", "barbera");
    ASSERT_GT(labels, 0);
    ASSERT_GT(barbera, 0);
    const int total = 30 * labels + 12 * barbera;
    const std::string stock = "note money\nnote supply:labels\nnote seed:barbera\n";
    const std::string steps = StartsANewCareer() + EntersItalysScene() +
                              "click-on show_supplier\n"
                              "wait 30 value state viewing_supplier\n"
                              "wait 10 window offer_labels\n" + stock +
                              "click-on offer_labels\n"
                              "type 30\n"
                              "key return\n"
                              "wait 10 window cart_labels\n"
                              "wait 10 window scroll_stock_down\n"
                              // The pointer leaves the picture, whose tooltip
                              // follows it until then, as a hand would.
                              "move 520,520\n"
                              "click-on scroll_stock_down\n"
                              // The list glides a quarter down for a few
                              // frames: the first grapes come into view.
                              "pause 3\n"
                              "click-on offer_barbera\n"
                              "type 12\n"
                              "key return\n"
                              "wait 10 window cart_barbera\n"
                              "wait 10 text cart_total $" + std::to_string(total) + "\n"
                              "pause 1\n"
                              "shot " + (mTemp / "shop-screen.ppm") + " " + (mTemp / "shop-buffer.ppm") + "\n"
                              "click-on buy_cart\n"
                              "wait 10 text cart_total $0\n" + stock +
                              "click-on close\n"
                              "wait 30 value state viewing_scene\n" + Quits();
    TReport report;
    ASSERT_EQ(Play(steps, report, 240000), 0) << report.text << LogText();
    ExpectShot("shop", "playthrough-supplier-cart.png");
    const int money = report.Number("money");
    ASSERT_GT(money, total) << report.text;
    EXPECT_EQ(report.Number("money", 1), money - total) << report.text;
    EXPECT_EQ(report.Number("supply:labels", 1), report.Number("supply:labels") + 30) << report.text;
    EXPECT_EQ(report.Number("seed:barbera", 1), report.Number("seed:barbera") + 12) << report.text;
    ExpectCleanLog();
}

}  // namespace

namespace {

// A new player buys Italy's winery, opens the blend chooser on its
// production screen, turns it from no blend to Chianti and chooses it: the
// winery makes Chianti of class 0 at 5 bottles a day, as a first choice of
// a blend in a country starts, and the tutorial goes on to its next
// chapter. The chooser over the production screen, with the blends book on
// Chianti's page below it, is kept as a screenshot.
TEST_F(PlayThroughOnScreenTest, ANewPlayerChoosesChiantiForItalysWineryAndTheTutorialGoesOn)
{
    ASSERT_FALSE(mServer.Display().empty()) << "Xvfb did not start";
    TFullScreenRequests windowManager(mServer.Display(), 1024, 768);
    const std::string steps = StartsANewCareer() + EntersItalysScene() +
                              "click-on show_winery\n"
                              "wait 20 window yes\n"
                              "click-on yes\n"
                              "wait 60 value state viewing_winery\n"
                              "note chapter\n"
                              "note winery:italy\n"
                              "click-on change_blend\n"
                              "wait 20 window blend_selector\n"
                              "wait 10 window keep_blend\n"
                              "click-on next_blend\n"
                              "wait 10 window select_blend\n"
                              "wait 10 window blend_info\n"
                              "pause 1\n"
                              "shot " + (mTemp / "chooser-screen.ppm") + " " + (mTemp / "chooser-buffer.ppm") + "\n"
                              "click-on select_blend\n"
                              "wait 10 gone blend_selector\n"
                              "wait 10 value winery:italy chianti 0 5\n"
                              "wait 30 value chapter chapter3\n"
                              "note winery:italy\n"
                              "note chapter\n" +
                              Quits();
    TReport report;
    ASSERT_EQ(Play(steps, report, 240000), 0) << report.text << LogText();
    EXPECT_EQ(report.Note("chapter"), "chapter2") << report.text;
    EXPECT_EQ(report.Note("winery:italy"), "none 0 0") << report.text;
    EXPECT_EQ(report.Note("winery:italy", 1), "chianti 0 5") << report.text;
    EXPECT_EQ(report.Note("chapter", 1), "chapter3") << report.text;
    ExpectShot("chooser", "playthrough-blend-chooser.png");
    ExpectCleanLog();
}



// A whole round of the selecting game from Italy's winery (bought by a new
// player and set to make Chianti), played by a bot that reads the table through the
// game's test value and acts only by input events: paths dragged over the
// cells, the remix pressed when nothing is left to draw, the summary's OK.
// The round lasts 18 seconds instead of two minutes; the rest of the
// tuning is the game's.
class SelectingRoundTest : public PlayThroughOnScreenTest {
protected:
    static constexpr int kRoundMs = 18000;

    SelectingRoundTest() : mBotPath(mTemp / "bot")
    {
        namespace fs = std::filesystem;
        const fs::path assets = mTemp / "install/assets";
        fs::remove(assets);
        fs::create_directories(assets / "minigame2");
        for (const fs::directory_entry& entry : fs::directory_iterator(VL_ASSET_DIR))
            if (entry.path().filename() != "minigame2")
                fs::create_symlink(entry.path(), assets / entry.path().filename());
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VL_ASSET_DIR) / "minigame2"))
            if (entry.path().filename() != "config.xml")
                fs::create_symlink(entry.path(), assets / "minigame2" / entry.path().filename());
        std::string config = DataTextOf(fs::path(VL_ASSET_DIR) / "minigame2/config.xml");
        const size_t from = config.find("<total_game_time>");
        const size_t to = config.find("</total_game_time>");
        if (from != std::string::npos && to != std::string::npos)
            config.replace(from, to - from, "<total_game_time>" + std::to_string(kRoundMs));
        std::ofstream(assets / "minigame2/config.xml") << config;
        mkfifo(mBotPath.c_str(), 0600);
    }

    static std::string DataTextOf(const std::filesystem::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The bot's turns until the game reports its end; the steps go down the
    // pipe that the harness reads. A mid-game shot is taken after the
    // first star (or the tenth path).
    void PlayTheBoard(TProgramRun& run, const std::string& shotName)
    {
        const int pipe = OpenStepPipe(mBotPath, run, 180000);
        ASSERT_GE(pipe, 0)
            << "the harness never came to the bot's steps\n" << ReadReport(mReportPath).text << LogText();
        int notes = 0, paths = 0, remixes = 0;
        bool shot = false;
        // Each step is done once the report holds its line once more.
        auto count = [&](const std::string& line) {
            const std::string text = ReadReport(mReportPath).text;
            size_t found = 0;
            for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
                ++found;
            return found;
        };
        auto send = [&](const std::string& step) {
            const std::string line = step + "\n";
            const std::string done = (step == "note selecting" ? "note selecting=" : "ok: " + line);
            const size_t before = count(done);
            ASSERT_EQ(write(pipe, line.data(), line.size()), ssize_t(line.size()));
            ASSERT_TRUE(WaitFor([&] { return count(done) > before; }, 30000))
                << step << "\n" << ReadReport(mReportPath).text;
        };
        for (int turn = 0; turn < 400; ++turn) {
            send("note selecting");
            const TReport report = ReadReport(mReportPath);
            const TSelectingView view = ReadSelectingView(report.Note("selecting", size_t(notes++)));
            mLastView = view;
            if (view.state == 11 || view.state < 0)
                break;
            if (!shot && (view.stars >= 1 || paths >= 10) && view.state == 1) {
                send("shot " + (mTemp / (shotName + "-screen.ppm")) + " " + (mTemp / (shotName + "-buffer.ppm")));
                shot = true;
            }
            if (view.state != 1 && view.state != 2) {
                send("pause 0.1");
                continue;
            }
            const TCellPath path = LongestSelectingPath(view);
            if (!path.empty()) {
                send(SelectingPathStep(path));
                ++paths;
                send("pause 0.2");
            } else if (remixes < 4) {
                send("click-on remix");
                ++remixes;
                send("pause 0.5");
            } else {
                send("pause 0.5");
            }
        }
        close(pipe);
        mPaths = paths;
        mShot = shot;
    }

    // Steps from the first start to the game's table in the mode's menu: the
    // notes that greet the player in the scene answered, Italy's winery
    // bought and set to make Chianti, the selecting game played.
    static std::string OpensTheSelectingGame(const char* menu, int greetings)
    {
        std::string steps = StartsANewCareer() + "click-on " + menu + "\n" + "wait 60 value state viewing_scene\n";
        for (int note = 0; note < greetings; ++note)
            steps += "wait 20 window ok\n"
                     "click-on ok\n"
                     "pause 1\n";
        return steps +
               "click-on show_winery\n"
               "wait 20 window yes\n"
               "click-on yes\n"
               "wait 60 value state viewing_winery\n" +
               ChoosesChianti() +
               "note winery:italy\n"
               "note records:italy\n"
               "wait 20 window selecting\n"
               "click-on selecting\n"
               "wait 20 window play\n"
               "click-on play\n";
    }
    std::string PlaysTheRoundAndQuits() const
    {
        return "steps-from " + mBotPath + "\n"
               "wait 30 window finish_selecting\n"
               "click-on finish_selecting\n"
               "wait 20 gone finish_selecting\n"
               "pause 1\n"
               "note winery:italy\n"
               "note records:italy\n" + Quits();
    }

    // The class before and after, the production setting and the quality
    // record as the production screen computes them from the stars.
    void ExpectTheResult(const TReport& report)
    {
        const int stars = mLastView.stars;
        ASSERT_EQ(mLastView.state, 11) << report.text;
        std::istringstream before(report.Note("winery:italy")), after(report.Note("winery:italy", 1));
        std::string blend, blendAfter;
        int oldClass = -1, newClass = -1, bottles = 0, bottlesAfter = 0;
        before >> blend >> oldClass >> bottles;
        after >> blendAfter >> newClass >> bottlesAfter;
        std::printf("selecting round: stars %d, class %d -> %d\n", stars, oldClass, newClass);
        EXPECT_EQ(blendAfter, "chianti");
        EXPECT_EQ(bottlesAfter, bottles);
        EXPECT_EQ(newClass, std::max(oldClass, stars)) << report.text;
        // The production setting takes the new class; a quality record there
        // was rises to it.
        const std::string recordBefore = report.Note("records:italy");
        const std::string record = recordBefore.substr(recordBefore.find("record ") + 7);
        const std::string recordAfter =
            record == "none" ? record : std::to_string(std::max(std::stoi(record), std::max(oldClass, stars)));
        EXPECT_EQ(report.Note("records:italy", 1), "setting " + std::to_string(std::max(oldClass, stars)) + " " +
                                                       std::to_string(bottles) + " record " + recordAfter)
            << recordBefore;
        EXPECT_GE(mPaths, 5) << report.text;
        EXPECT_GE(stars, 1) << report.text;
    }

    // The program from its first start to the game, the bot's round, the
    // summary's OK and the quit; the result as the screen applies it.
    void PlayRound(const std::string& toTheGame, const std::string& shotName)
    {
        for (auto& [name, value] : mEnvironment)
            if (name == "VL_TEST_HARNESS_STEPS")
                value = toTheGame + PlaysTheRoundAndQuits();
        std::filesystem::remove(mReportPath);
        auto run = Start({}, mInstalled);
        PlayTheBoard(*run, shotName);
        ASSERT_EQ(run->Wait(120000), 0) << ReadReport(mReportPath).text << LogText();
        ExpectTheResult(ReadReport(mReportPath));
        ExpectCleanLog();
    }

    std::string mBotPath;
    TSelectingView mLastView;
    int mPaths = 0;
    bool mShot = false;
};

TEST_F(SelectingRoundTest, AFreeGamesRoundRaisesTheWinerysClassToItsStars)
{
    ASSERT_FALSE(mServer.Display().empty()) << "Xvfb did not start";
    TFullScreenRequests windowManager(mServer.Display(), 1024, 768);
    PlayRound(OpensTheSelectingGame("menuFreeMode", 2) +
                  "wait 20 window ok\n"
                  "click-on ok\n",
              "selecting-free");
    ASSERT_TRUE(mShot);
    ExpectShot("selecting-free", "playthrough-selecting.png");
}

TEST_F(SelectingRoundTest, ACareersFirstRoundRunsTheTutorialThenRaisesTheClass)
{
    ASSERT_FALSE(mServer.Display().empty()) << "Xvfb did not start";
    TFullScreenRequests windowManager(mServer.Display(), 1024, 768);
    // The tutorial shows its first note and its hand, then is skipped.
    PlayRound(OpensTheSelectingGame("menuCareer", 1) +
                  "wait 30 window tutorial_minigame2_note\n"
                  "wait 30 window skip_tutorial\n"
                  "pause 3\n"
                  "click-on skip_tutorial\n"
                  "wait 20 window ok\n"
                  "click-on ok\n",
              "selecting-career");
}

}  // namespace

namespace {

// What one bottle of chianti takes, as data/blend.xml has it, and what the
// player buys of each at Italy's supplier: enough for forty bottles, the
// guild's gift of ten sangiovese (the tutorial's fourth chapter) making up
// the rest. The press sets the bottles a day, and a day bottles what it
// sets or what the stock allows.
const std::map<std::string, int> kChiantiSupplies = {{"bottles", 1}, {"corks", 1}, {"labels", 1}};
const std::map<std::string, int> kChiantiGrapes = {{"sangiovese", 2}, {"trebbiano", 1}};
constexpr int kBottlesBought = 40;
constexpr int kGiftedSangiovese = 10;
// A new winery's bottles a day, which the press's round replaces when it
// beats it.
constexpr int kFirstBottlesADay = 5;
// Italy's first request: twelve bottles of chianti of any class, and its
// reward (scripts/quests.lua).
constexpr int kHouseWineBottles = 12;
constexpr int kHouseWineReward = 600;

// The units of the item the player buys.
int Bought(const std::string& item)
{
    const auto supply = kChiantiSupplies.find(item);
    if (supply != kChiantiSupplies.end())
        return supply->second * kBottlesBought;
    const int need = kChiantiGrapes.at(item) * kBottlesBought;
    return item == "sangiovese" ? need - kGiftedSangiovese : need;
}

int PerBottle(const std::string& item)
{
    return kChiantiSupplies.count(item) ? kChiantiSupplies.at(item) : kChiantiGrapes.at(item);
}

// Every item of a bottle of chianti noted by its value's name.
std::string NotesTheStock()
{
    std::string steps = "note wine:chianti:0\n";
    for (const auto& [item, perBottle] : kChiantiSupplies)
        steps += "note supply:" + item + "\n";
    for (const auto& [item, perBottle] : kChiantiGrapes)
        steps += "note seed:" + item + "\n";
    return steps;
}

// At the supplier: an offer clicked, its amount typed and added with
// Return, as a player does.
std::string AddsToTheCart(const std::string& item)
{
    return "click-on offer_" + item + "\n" + "type " + std::to_string(Bought(item)) + "\n" +
           "key return\n" +
           "wait 10 window cart_" + item + "\n";
}

// The times the cycle notes the stock: the start, bought, the gift, the
// press's bottles, a day passed, in France, back in Italy, delivered.
enum TStockNote { kStart, kBought, kGift, kPress, kDay, kFrance, kItaly, kDelivered, kStockNotes };

// The stock of the items of a bottle of chianti and of the wine, as the
// cycle expects them from the press's bottles and the game's rules.
struct TCycleStock {
    std::map<std::string, int> items;
    int wine = 0;

    // A day at the rate: each item short of the day's bottles cuts them to
    // what its stock makes; each bottle takes its recipe's units.
    void Bottle(int rate)
    {
        int made = rate;
        for (const auto& [item, units] : items)
            made = std::min(made, units / PerBottle(item));
        made = std::max(made, 0);
        for (auto& [item, units] : items)
            units -= PerBottle(item) * made;
        wine += made;
    }
};

// The stock the cycle must see at each note, from the stock after the
// gift, the press's bottles and a journey's days. The press's result above
// the winery's bottles a day becomes its rate and bottles a day at once; an
// equal one bottles a day too; a lower one bottles nothing and leaves the
// rate.
std::vector<TCycleStock> ExpectedStock(const TCycleStock& afterGift, int pressed, int journey)
{
    std::vector<TCycleStock> stock(kStockNotes);
    stock[kGift] = afterGift;
    stock[kPress] = afterGift;
    const int rate = std::max(pressed, kFirstBottlesADay);
    if (pressed >= kFirstBottlesADay)
        stock[kPress].Bottle(rate);
    stock[kDay] = stock[kPress];
    stock[kDay].Bottle(rate);
    // One bottle sold in the cellar, then the journey to France.
    stock[kFrance] = stock[kDay];
    stock[kFrance].wine -= 1;
    for (int day = 0; day < journey; ++day)
        stock[kFrance].Bottle(rate);
    stock[kItaly] = stock[kFrance];
    for (int day = 0; day < journey; ++day)
        stock[kItaly].Bottle(rate);
    stock[kDelivered] = stock[kItaly];
    stock[kDelivered].wine -= kHouseWineBottles;
    return stock;
}

// The stock as the report noted it the time-th time.
TCycleStock NotedStock(const TReport& report, size_t time)
{
    TCycleStock stock;
    stock.wine = report.Number("wine:chianti:0", time);
    for (const auto& [item, perBottle] : kChiantiSupplies)
        stock.items[item] = report.Number("supply:" + item, time);
    for (const auto& [item, perBottle] : kChiantiGrapes)
        stock.items[item] = report.Number("seed:" + item, time);
    return stock;
}

// The cycle's steps from the start to the press's summary, and those after
// it, which the press's bottles decide. It runs with the dummy video driver
// or under an X server, which keeps screenshots.
template <class Run>
class TCycle : public Run {
protected:
    static constexpr bool kOnScreen = std::is_base_of_v<PlayThroughOnScreenTest, Run>;

    TCycle() : mStepPipe(this->mTemp / "steps")
    {
        mkfifo(mStepPipe.c_str(), 0600);
    }

    // The step that keeps a screenshot under the name, when the run keeps
    // screenshots.
    std::string Shot(const std::string& name)
    {
        if (!kOnScreen)
            return "";
        mShots.push_back(name);
        return "shot " + (this->mTemp / (name + "-screen.ppm")) + " " + (this->mTemp / (name + "-buffer.ppm")) + "\n";
    }
    void ExpectShots()
    {
        if constexpr (kOnScreen)
            for (const std::string& name : mShots)
                this->ExpectShot(name, "playthrough-cycle-" + name + ".png");
    }

    // On the production screen: the game of the button opened (the hire
    // question's Play, then its get-ready note), kept as a screenshot in
    // play, and left with Escape and the pause's way back to the winery.
    std::string PlaysAndLeaves(const std::string& button, const std::string& shot)
    {
        return "click-on " + button + "\n" +
               "wait 20 window play\n"
               "click-on play\n"
               "wait 20 window ok\n"
               "click-on ok\n"
               "wait 10 gone ok\n"
               "pause 2\n" +
               Shot(shot) +
               "key escape\n"
               "wait 10 window pause_quit\n"
               "click-on pause_quit\n"
               "wait 20 window change_blend\n";
    }

    // From the first start to the press's summary, through the tutorial's
    // chapters 1 to 4: the winery, Chianti, the supplier, the guild's gift;
    // then the press played from the winery, its lesson first, and its OK
    // pressed. The steps after it come down the pipe.
    std::string StepsToThePress()
    {
        std::string shop;
        for (const auto& [item, perBottle] : kChiantiSupplies)
            shop += AddsToTheCart(item);
        // The grapes stand below the supplies, by name: the list glides down
        // a quarter at a time, three times to sangiovese's line and once more
        // to trebbiano's. The pointer leaves the picture, whose tooltip
        // follows it.
        for (const auto& [item, scrolls] : std::map<std::string, int>{{"sangiovese", 3}, {"trebbiano", 1}}) {
            for (int i = 0; i < scrolls; ++i)
                shop += "move 520,520\n"
                        "click-on scroll_stock_down\n"
                        "pause 2\n";
            shop += AddsToTheCart(item);
        }
        return StartsANewCareer() + EntersItalysScene() + "note money\n" + NotesTheStock() +
               // Chapter 1 and 2: the winery, and Chianti on the chooser.
               "click-on show_winery\n"
               "wait 20 window yes\n"
               "click-on yes\n"
               "wait 60 value state viewing_winery\n"
               "note money\n" +
               ChoosesChianti() +
               "wait 30 value chapter chapter3\n"
               "move 600,200\n"
               "pause 1\n" +
               Shot("winery") +
               "click-on close\n"
               "wait 30 value state viewing_scene\n"
               // Chapter 3: the supplier.
               "click-on show_supplier\n"
               "wait 30 value state viewing_supplier\n"
               "wait 10 window offer_bottles\n" +
               shop + "pause 1\n" + Shot("supplier") +
               "click-on buy_cart\n"
               "wait 10 text cart_total $0\n"
               "note money\n" +
               NotesTheStock() +
               "click-on close\n"
               "wait 30 value state viewing_scene\n"
               // Chapter 4: the guild's gift, and the day's wine pressed at
               // the winery: the career's first pressing teaches the press
               // before the round.
               "wait 30 value chapter chapter4\n" +
               NotesTheStock() + "note day\n"
               "click-on show_winery\n"
               "wait 30 value state viewing_winery\n"
               "wait 20 window combining\n"
               "click-on combining\n"
               "wait 20 window play\n"
               "click-on play\n"
               "wait 20 window skip_tutorial\n"
               "wait 120 gone skip_tutorial\n"
               "press-grapes 3 for\n" +
               Shot("combining") +
               "press-grapes 120\n"
               "note combining:bottles\n"
               "pause 1\n" +
               Shot("combining-summary") +
               "click-on finish_combining\n"
               "wait 20 window change_blend\n"
               "steps-from " + mStepPipe + "\n";
    }

    // After the press: its word when the bottles a day stay, the day's
    // wine, a day passed, one bottle sold in the cellar, the guild, France
    // and the logo, back to Italy, both tabs, the vineyard and selecting
    // games opened and left, the guild's first request delivered, saved
    // and left through the game's menu.
    std::string StepsAfterThePress(int pressed, int dayBefore, const std::vector<TCycleStock>& stock)
    {
        const int rate = std::max(pressed, kFirstBottlesADay);
        return std::string(pressed <= kFirstBottlesADay ? "wait 20 window ok\n"
                                                          "click-on ok\n"
                                                          "wait 10 gone ok\n"
                                                        : "") +
               "wait 10 value wine:chianti:0 " + std::to_string(stock[kPress].wine) + "\n"
               "wait 10 value winery:italy chianti 0 " + std::to_string(rate) + "\n"
               "note money\n"
               "note day\n" +
               NotesTheStock() +
               // A day passed on the scene.
               "click-on close\n"
               "wait 30 value state viewing_scene\n"
               "click-on skip_day\n"
               "wait 30 value day " + std::to_string(dayBefore + 1) + "\n"
               "wait 30 value chapter chapter5\n"
               "note day\n" +
               NotesTheStock() +
               // Chapter 5: one bottle sold in the cellar.
               "click-on show_cellar\n"
               "wait 30 value state viewing_cellar\n"
               "click-on amount\n"
               "key backspace\n"
               "key backspace\n"
               "key backspace\n"
               "type 1\n"
               "click-on add\n"
               "wait 10 window sell_cart\n"
               "pause 1\n" +
               Shot("cellar") +
               "note money\n"
               "click-on sell_cart\n"
               "wait 10 value wine:chianti:0 " + std::to_string(stock[kDay].wine - 1) + "\n"
               "note money\n"
               "click-on close\n"
               "wait 30 value state viewing_scene\n"
               // Chapter 6: the guild, looked at and left.
               "wait 30 value chapter chapter6\n"
               "click-on show_guild\n"
               "wait 30 value state viewing_guild\n"
               "click-on close\n"
               "wait 30 value state viewing_scene\n"
               // Chapter 7: to France, whose arrival opens the logo editor.
               "wait 30 value chapter chapter7\n" +
               TravelsTo("france") +
               "wait 30 value chapter chapter_logo\n"
               "wait 30 window customize_done\n"
               "click-on customize_done\n"
               // The tutorial's last word, then the guild's news.
               "wait 30 window ok\n"
               "click-on ok\n"
               "pause 1\n"
               "wait 30 window ok\n"
               "click-on ok\n"
               "wait 10 gone ok\n"
               "note money\n"
               "note day\n" +
               NotesTheStock() +
               // Back to Italy, where the guild has work now.
               TravelsTo("italy") +
               "wait 30 value state viewing_scene\n"
               "note money\n"
               "note day\n" +
               NotesTheStock() +
               // The stock and wineries tabs.
               "click-on inventory\n"
               "wait 10 window show_wines\n"
               "click-on show_wines\n"
               "wait 10 window back\n"
               "pause 1\n" +
               Shot("stock") +
               "click-on wineries\n"
               "wait 10 window button_italy\n"
               "click-on button_italy\n"
               "wait 10 window winery_name\n"
               "pause 1\n" +
               Shot("wineries") +
               // The vineyard and selecting games opened from the winery and
               // left through their pause: nothing changes.
               "click-on show_winery\n"
               "wait 30 value state viewing_winery\n" +
               PlaysAndLeaves("viniculturing", "vineyard") +
               // The vineyard says that nothing was planted.
               "wait 10 window ok\n"
               "click-on ok\n"
               "wait 10 gone ok\n" +
               PlaysAndLeaves("selecting", "selecting") +
               "wait 10 value winery:italy chianti 0 " + std::to_string(rate) + "\n"
               "wait 10 value grapes:italy 0\n"
               "click-on close\n"
               "wait 30 value state viewing_scene\n"
               // The guild's first request accepted and delivered.
               "click-on show_guild\n"
               "wait 30 value state viewing_guild\n"
               "click-on request_btn\n"
               "wait 10 window accept_quest\n"
               "click-on accept_quest\n"
               "wait 10 window deliver_wine\n"
               "note money\n"
               "click-on deliver_wine\n"
               "wait 10 value wine:chianti:0 " + std::to_string(stock[kDelivered].wine) + "\n"
               "note money\n" +
               NotesTheStock() +
               "click-on close\n"
               "wait 30 value state viewing_scene\n" +
               // The reward's piece of the legendary wine shows on the scene.
               "wait 30 window vino_close\n"
               "click-on vino_close\n"
               "wait 10 gone vino_close\n"
               // Saved and left through the game's menu.
               "click-on main_menu\n"
               "wait 10 window ingame_menu_title_screen\n"
               "click-on ingame_menu_title_screen\n"
               "wait 60 window menuCareer\n" +
               Quits();
    }

    // The whole cycle: the steps to the press given at the start, the rest
    // written down the pipe once the press's bottles are noted; then the
    // money, days and stock of every note checked against the data files
    // and the game's rules, and a second start that loads them.
    void PlaysTheCycle()
    {
        std::optional<TFullScreenRequests> windowManager;
        if constexpr (kOnScreen) {
            ASSERT_FALSE(this->mServer.Display().empty()) << "Xvfb did not start";
            windowManager.emplace(this->mServer.Display(), 1024, 768);
        }
        const int ticket = ItalyToFrance("prices");
        const int journey = ItalyToFrance("distances");
        ASSERT_GT(ticket, 0);
        ASSERT_GT(journey, 0);
        for (auto& [name, value] : this->mEnvironment)
            if (name == "VL_TEST_HARNESS_STEPS")
                value = StepsToThePress();
        std::filesystem::remove(this->mReportPath);
        // The press steps sixteen times a career tick: its minute takes seconds.
        auto run = this->Start({"options=minigamesteps=16"}, this->mInstalled);
        ASSERT_TRUE(WaitFor(
            [&] { return !ReadReport(this->mReportPath).Note("combining:bottles").empty() || !run->IsRunning(); },
            420000))
            << ReadReport(this->mReportPath).text;
        const TReport atThePress = ReadReport(this->mReportPath);
        const int pressed = atThePress.Number("combining:bottles");
        ASSERT_GE(pressed, 0) << "the program's status " << run->Wait(1000) << "\n" << atThePress.text << this->LogText();
        const std::vector<TCycleStock> expected = ExpectedStock(NotedStock(atThePress, kGift), pressed, journey);
        const int pipe = OpenStepPipe(mStepPipe, *run, 60000);
        ASSERT_GE(pipe, 0) << "the harness never came to the steps after the press\n"
                           << ReadReport(this->mReportPath).text << this->LogText();
        const std::string rest = StepsAfterThePress(pressed, atThePress.Number("day"), expected);
        const bool written = write(pipe, rest.data(), rest.size()) == ssize_t(rest.size());
        close(pipe);
        ASSERT_TRUE(written);
        ASSERT_EQ(run->Wait(420000), 0) << ReadReport(this->mReportPath).text << this->LogText();
        const TReport report = ReadReport(this->mReportPath);
        const int rate = std::max(pressed, kFirstBottlesADay);
        std::printf("cycle's press: bottles %d, bottles a day %d -> %d; the day's wine %d\n", pressed,
                    kFirstBottlesADay, rate, expected[kPress].wine);
        ExpectShots();
        this->ExpectCleanLog();

        int cost = 0;
        for (const auto& [item, perBottle] : kChiantiSupplies)
            cost += Bought(item) * ItalianPrice("supplies", item);
        for (const auto& [item, perBottle] : kChiantiGrapes)
            cost += Bought(item) * ItalianPrice("seeds", item);
        const int price = CellarPrice("chianti", 0, "italy");
        ASSERT_GT(price, 0);
        // Money: the winery, the cart, nothing for the press, a bottle sold,
        // two tickets, nothing for the games left, and the guild's reward.
        enum { kAtStart, kWinery, kCart, kPressed, kBeforeSale, kSold, kInFrance, kInItaly, kBeforeDelivery,
               kRewarded };
        auto money = [&](int when) { return report.Number("money", size_t(when)); };
        EXPECT_EQ(money(kWinery), money(kAtStart) - ItalysWinery("wineryprice")) << report.text;
        EXPECT_EQ(money(kCart), money(kWinery) - cost) << report.text;
        EXPECT_EQ(money(kPressed), money(kCart)) << "the press costs nothing";
        EXPECT_EQ(money(kBeforeSale), money(kPressed)) << "a day costs nothing";
        EXPECT_EQ(money(kSold), money(kBeforeSale) + price) << report.text;
        EXPECT_EQ(money(kInFrance), money(kSold) - ticket) << report.text;
        EXPECT_EQ(money(kInItaly), money(kInFrance) - ticket) << report.text;
        EXPECT_EQ(money(kBeforeDelivery), money(kInItaly)) << "a game left through its pause";
        EXPECT_EQ(money(kRewarded), money(kBeforeDelivery) + kHouseWineReward) << report.text;
        // Days: the press takes none, the day one, each journey its days.
        EXPECT_EQ(report.Number("day", 1), report.Number("day", 0)) << report.text;
        EXPECT_EQ(report.Number("day", 2), report.Number("day", 1) + 1) << report.text;
        EXPECT_EQ(report.Number("day", 3), report.Number("day", 2) + journey) << report.text;
        EXPECT_EQ(report.Number("day", 4), report.Number("day", 3) + journey) << report.text;
        // Stock: bought, the gift, then each day's bottles at the press's
        // rate as far as the stock goes.
        const TCycleStock start = NotedStock(report, kStart);
        for (const auto& [item, units] : start.items) {
            SCOPED_TRACE(item);
            ASSERT_GE(units, 0) << report.text;
            // The purchase ends the shopping chapter at once, and the next
            // one begins with the guild's gift.
            EXPECT_EQ(NotedStock(report, kBought).items.at(item),
                      units + Bought(item) + (item == "sangiovese" ? kGiftedSangiovese : 0));
            EXPECT_EQ(NotedStock(report, kGift).items.at(item), NotedStock(report, kBought).items.at(item));
        }
        for (int when = kPress; when < kStockNotes; ++when) {
            SCOPED_TRACE(when);
            const TCycleStock noted = NotedStock(report, size_t(when));
            EXPECT_EQ(noted.items, expected[size_t(when)].items) << report.text;
            EXPECT_EQ(noted.wine, expected[size_t(when)].wine) << report.text;
        }
        if (pressed > kFirstBottlesADay)
            EXPECT_EQ(expected[kPress].wine, std::min(pressed, kBottlesBought)) << "a day's bottles from the press";

        // The next start: the same money, winery and stock.
        const std::string second = ContinuesTheCareer() +
                                   "note scene\n"
                                   "note money\n"
                                   "note winery:italy\n"
                                   "note grapes:italy\n" +
                                   NotesTheStock() + Quits();
        TReport next;
        ASSERT_EQ(this->Play(second, next, 180000), 0) << next.text << this->LogText();
        EXPECT_EQ(next.Note("scene"), "italy");
        EXPECT_EQ(next.Number("money"), money(kRewarded)) << next.text;
        EXPECT_EQ(next.Note("winery:italy"), "chianti 0 " + std::to_string(rate));
        EXPECT_EQ(next.Note("grapes:italy"), "0");
        EXPECT_EQ(NotedStock(next, 0).items, expected[kDelivered].items) << next.text;
        EXPECT_EQ(NotedStock(next, 0).wine, expected[kDelivered].wine) << next.text;
        this->ExpectCleanLog();
    }

    std::vector<std::string> mShots;
    std::string mStepPipe;
};

// A new player follows the career's tutorial through every chapter as its
// notes and arrows tell: buys Italy's winery, chooses Chianti, buys the
// grapes and supplies for forty bottles at the supplier, presses the day's
// wine at the winery (the press's lesson first), passes a day, sells a
// bottle in the cellar, visits the guild, travels to France and makes the
// logo; then goes back to Italy, where the guild's first request (twelve
// bottles of Chianti) is accepted and delivered. On the way the stock and
// wineries tabs are looked at, and the vineyard and selecting games are
// opened and left through their pause. Each step's money and stock are
// what the data files and the game's rules make of them and of the press's
// bottles. The game is saved and left through its menu; the next start
// finds the same money, winery and stock. It runs with the dummy video
// driver, and under an X server, where it keeps screenshots.
using PlayThroughCycleTest = TCycle<PlayThroughTest>;
using PlayThroughCycleOnScreenTest = TCycle<PlayThroughOnScreenTest>;

TEST_F(PlayThroughCycleTest, ANewPlayerProducesSellsAndDeliversItalysFirstRequestThroughTheTutorial)
{
    PlaysTheCycle();
}

TEST_F(PlayThroughCycleOnScreenTest, ANewPlayerProducesSellsAndDeliversItalysFirstRequestThroughTheTutorial)
{
    PlaysTheCycle();
}

}  // namespace

namespace {

// The vineyard's settings for a round of seconds: the rows ask only for
// their seeds, grow at once and ripen in three seconds, so that the
// worker's walks and work make the round.
const char kQuickVineyard[] = "<config>"
                              "<water_min_range>600000</water_min_range><water_max_range>600000</water_max_range>"
                              "<initial_water_min_range>0</initial_water_min_range>"
                              "<initial_water_max_range>0</initial_water_max_range>"
                              "<fertilizer_min_range>600000</fertilizer_min_range>"
                              "<fertilizer_max_range>600000</fertilizer_max_range>"
                              "<initial_fertilizer>0</initial_fertilizer>"
                              "<herb_pest_min_range>600000</herb_pest_min_range>"
                              "<herb_pest_max_range>600000</herb_pest_max_range>"
                              "<initial_hoe_min_range>0</initial_hoe_min_range>"
                              "<initial_hoe_max_range>0</initial_hoe_max_range>"
                              "<time_to_grow_min_range>300</time_to_grow_min_range>"
                              "<time_to_grow_max_range>400</time_to_grow_max_range>"
                              "<initial_time_to_grow_min_range>300</initial_time_to_grow_min_range>"
                              "<initial_time_to_grow_max_range>400</initial_time_to_grow_max_range>"
                              "<time_to_finish>3000</time_to_finish>"
                              "<grow_percentage_1>0.2</grow_percentage_1>"
                              "<grow_percentage_2>0.01</grow_percentage_2>"
                              "<grow_percentage_3>0.001</grow_percentage_3>"
                              "<production_1_day>120000</production_1_day>"
                              "<production_2_day>150000</production_2_day>"
                              "<production_3_day>180000</production_3_day>"
                              "<grapes_1_day>3</grapes_1_day><grapes_2_day>2</grapes_2_day>"
                              "<grapes_3_day>1</grapes_3_day><grapes_N_day>1</grapes_N_day>"
                              "</config>";

// The installed content with the quick vineyard in place of the game's.
class PlayThroughVineyardTest : public PlayThroughOnScreenTest {
protected:
    PlayThroughVineyardTest()
    {
        namespace fs = std::filesystem;
        const fs::path assets = mTemp / "install/assets";
        fs::remove(assets);
        fs::create_directory(assets);
        for (const fs::directory_entry& entry : fs::directory_iterator(VL_ASSET_DIR))
            if (entry.path().filename() != "minigame1")
                fs::create_symlink(entry.path(), assets / entry.path().filename());
        fs::create_directory(assets / "minigame1");
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VL_ASSET_DIR) / "minigame1"))
            if (entry.path().filename() != "config.xml")
                fs::create_symlink(entry.path(), assets / "minigame1" / entry.path().filename());
        std::ofstream(assets / "minigame1/config.xml") << kQuickVineyard;
    }

    // Italy's winery bought, its grapes and seeds noted, and Play on the
    // vineyard's card.
    static std::string PlaysItalysVineyard()
    {
        return "click-on show_winery\n"
               "wait 20 window yes\n"
               "click-on yes\n"
               "wait 60 value state viewing_winery\n"
               "note grapes:italy\n"
               "note seed:sangiovese\n"
               "click-on viniculturing\n"
               "wait 20 window play\n"
               "click-on play\n";
    }
    // The round's end dialog read and closed; the rating applied.
    static std::string EndsTheRound()
    {
        return "note vineyard:round\n"
               "click-on finish_ok\n"
               "wait 20 value grapes:italy 3\n"
               "note grapes:italy\n"
               "note seed:sangiovese\n";
    }
    // The grapes a day from none to the best rating, and the harvest's seeds.
    static void ExpectTheGrapesRaised(const TReport& report)
    {
        EXPECT_EQ(report.Number("grapes:italy"), 0) << report.text;
        EXPECT_EQ(report.Number("grapes:italy", 1), 3) << report.text;
        EXPECT_GT(report.Number("seed:sangiovese", 1), report.Number("seed:sangiovese")) << report.text;
    }

    // The round's line, from the notes taken before and after it.
    static void PrintRound(const TReport& report)
    {
        const std::string round = report.Note("vineyard:round");
        std::printf("vineyard round: elapsed %s ms, result %s, production %s -> %s\n",
                    round.substr(0, round.find(' ')).c_str(), round.substr(round.find(' ') + 1).c_str(),
                    report.Note("grapes:italy").c_str(), report.Note("grapes:italy", 1).c_str());
    }
};

// Free mode: after its two welcome notes, Italy's winery bought and the
// vineyard played from its card, with its get-ready note and no lesson.
TEST_F(PlayThroughVineyardTest, AFreeModeVineyardRoundRaisesTheGrapes)
{
    ASSERT_FALSE(mServer.Display().empty()) << "Xvfb did not start";
    TFullScreenRequests windowManager(mServer.Display(), 1024, 768);
    const std::string steps = StartsANewCareer() +
                              "click-on menuFreeMode\n"
                              "wait 60 value state viewing_scene\n"
                              "wait 20 window ok\n"
                              "click-on ok\n"
                              "pause 1\n"
                              "wait 20 window ok\n"
                              "click-on ok\n"
                              "wait 20 gone ok\n" +
                              PlaysItalysVineyard() +
                              "wait 20 window ok\n"
                              "click-on ok\n"
                              "tend 120\n" +
                              EndsTheRound() +
                              Quits();
    TReport report;
    ASSERT_EQ(Play(steps, report, 300000), 0) << report.text << LogText();
    PrintRound(report);
    ExpectTheGrapesRaised(report);
    ExpectCleanLog();
}

// A new player's first vineyard in the career: bought Italy's winery, Play
// on the vineyard's card, the lesson read through, then the round played by
// a bot that reads the rows' needs and acts only by clicks on the tools and
// the rows. The grapes a day rise to the round's rating and the harvest
// adds the winery's seeds; a screenshot is kept mid-game.
TEST_F(PlayThroughVineyardTest, ACareersFirstVineyardRunsItsLessonAndARoundRaisesTheGrapes)
{
    ASSERT_FALSE(mServer.Display().empty()) << "Xvfb did not start";
    TFullScreenRequests windowManager(mServer.Display(), 1024, 768);
    const std::string steps = StartsANewCareer() + EntersItalysScene() +
                              PlaysItalysVineyard() +
                              "wait 30 window tutorial_next\n"
                              "tend-lesson 90\n"
                              "tend-for 6\n"
                              "shot " + (mTemp / "vineyard-screen.ppm") + " " + (mTemp / "vineyard-buffer.ppm") + "\n"
                              "tend 120\n" +
                              EndsTheRound() +
                              Quits();
    TReport report;
    ASSERT_EQ(Play(steps, report, 300000), 0) << report.text << LogText();
    PrintRound(report);
    ExpectShot("vineyard", "playthrough-vineyard.png");
    ExpectTheGrapesRaised(report);
    const std::string round = report.Note("vineyard:round");
    ASSERT_NE(round.find(' '), std::string::npos) << report.text;
    EXPECT_GT(std::stoi(round), 0);
    EXPECT_LE(std::stoi(round), 120000) << "a quick round earns the best rating";
    ExpectCleanLog();
}

// A player of the pressing game: rounds through the real production screen,
// played by the harness's press player, which reads the board through the
// game's value "combining" and only clicks.
class PlayThroughCombiningTest : public PlayThroughOnScreenTest {
protected:
    // The program steps its games six times per career tick, so that a
    // round takes seconds.
    int PlayFast(const std::string& steps, TReport& report)
    {
        std::filesystem::remove(mReportPath);
        for (auto& [name, value] : mEnvironment)
            if (name == "VL_TEST_HARNESS_STEPS")
                value = steps;
        const int status = Start({"options=minigamesteps=6"}, mInstalled)->Wait(240000);
        report = ReadReport(mReportPath);
        return status;
    }

    // The saved game's branch with Italy's winery owned, making the blend
    // at class 0 and 5 bottles a day, with ten days of its grapes and
    // supplies; the career's lesson done or not.
    void SavesAWineryMaking(const std::string& branch, const std::string& blend, bool lessonDone)
    {
        const std::string data = DataText("blend.xml");
        const size_t at = data.find("\n  <" + blend + ">");
        // A blend's id is its place among the file's blends, from 1.
        int id = 1;
        for (size_t from = data.find("\n  <"); from < at; from = data.find("\n  <", from + 1))
            id += data.compare(from + 4, 1, "/") != 0 && data.compare(from + 4, 1, "!") != 0;
        const size_t recipe = data.find("<recipe>", at);
        std::map<std::string, int> seeds;
        for (size_t grape = data.find('<', recipe + 8); data.compare(grape, 9, "</recipe>") != 0;
             grape = data.find('<', grape + 1))
            seeds[data.substr(grape + 1, data.find('/', grape) - grape - 1)] += 50;
        const size_t maintenance = data.find("<maintenance ", at);
        // Each supply's units per bottle, for fifty bottles.
        std::istringstream perBottle(data.substr(maintenance + 13, data.find("/>", maintenance) - maintenance - 13));
        std::string supplies, attribute;
        while (perBottle >> attribute) {
            const size_t equals = attribute.find('=');
            supplies += attribute.substr(0, equals) + "=\"" +
                        std::to_string(50 * std::stoi(attribute.substr(equals + 2))) + "\" ";
        }
        std::string seedList;
        for (const auto& [grape, count] : seeds)
            seedList += " " + grape + "=\"" + std::to_string(count) + "\"";
        mBlendId = id;
        WriteSavedGame(mTemp / "xdg", mTemp / "install", [&](std::string& save) {
            const size_t start = save.find("<" + branch + ">");
            ASSERT_NE(start, std::string::npos);
            const std::string winery = "<wineries><winery><name>italy</name><classification>0</classification>"
                                       "<blend>" + std::to_string(mBlendId) + "</blend><quantity>5</quantity>"
                                       "<total_production>0</total_production><winery_stage>1</winery_stage>"
                                       "<grapes_stage>1</grapes_stage><grapes_production>5</grapes_production>"
                                       "<paused>0</paused></winery></wineries>";
            save.replace(save.find("<wineries></wineries>", start), 21, winery);
            const size_t supplyAt = save.find("<supplies ", start);
            save.replace(supplyAt, save.find("/>", supplyAt) + 2 - supplyAt, "<supplies " + supplies + "/>");
            const size_t seedAt = save.find("<seeds", start);
            if (seedAt != std::string::npos && seedAt < save.find("</" + branch + ">"))
                save.replace(seedAt, save.find("/>", seedAt) + 2 - seedAt, "<seeds" + seedList + "/>");
            if (lessonDone) {
                const size_t completed = save.find("<completed>0</completed>", start);
                if (completed != std::string::npos)
                    save.replace(completed, 24, "<completed>1</completed>");
            }
        });
    }

    // From the title screen into the game's mode, Italy's winery, the press
    // played to its summary (screenshots mid-game and of the summary) and
    // its OK; the bottles, the winery's bottles a day before and after and
    // the wine bottled are noted.
    std::string PlaysARound(const std::string& menu, bool lesson, const std::string& blend, const std::string& name)
    {
        return "wait 60 text activeProfileName Vintner\n"
               "click 512,730\n"
               "click-on " + menu + "\n"
               "wait 60 value state viewing_scene\n"
               // The mode's welcome; free play's word on its freedom.
               "wait 20 window ok\n"
               "click-on ok\n" +
               (menu == "menuFreeMode" ? "pause 1\nwait 20 window ok\nclick-on ok\n" : "") +
               "wait 20 gone ok\n"
               "click-on show_winery\n"
               "wait 30 value state viewing_winery\n"
               "wait 20 window combining\n"
               "note winery:italy\n"
               "click-on combining\n"
               "wait 20 window play\n"
               "click-on play\n" +
               (lesson ? "wait 20 window skip_tutorial\n" : "wait 20 window ok\nclick-on ok\nwait 10 gone ok\n") +
               "press-grapes 8 for\n"
               "shot " + (mTemp / (name + "-mid-screen.ppm")) + " " + (mTemp / (name + "-mid-buffer.ppm")) + "\n"
               "press-grapes 120\n"
               "note combining:bottles\n"
               "pause 1\n"
               "shot " + (mTemp / (name + "-end-screen.ppm")) + " " + (mTemp / (name + "-end-buffer.ppm")) + "\n"
               "click-on finish_combining\n"
               "wait 20 window change_blend\n"
               "wait 10 log The game of Vintner is saved\n"
               "note winery:italy\n"
               "note wine:" + blend + ":0\n" +
               Quits();
    }

    // The round's figures as the test prints them, and what they must be.
    void ExpectTheRound(const TReport& report, const std::string& blend, const std::string& name)
    {
        const int bottles = report.Number("combining:bottles");
        const std::string before = report.Note("winery:italy");
        const std::string after = report.Note("winery:italy", 1);
        std::printf("combining round: bottles %d, bottles per day %s -> %s\n", bottles,
                    before.substr(before.rfind(' ') + 1).c_str(), after.substr(after.rfind(' ') + 1).c_str());
        EXPECT_EQ(before, blend + " 0 5");
        EXPECT_GT(bottles, 5) << "the player beats the winery's 5 a day\n" << report.text;
        EXPECT_EQ(after, blend + " 0 " + std::to_string(bottles));
        EXPECT_EQ(report.Number("wine:" + blend + ":0"), bottles) << "a day's bottles at the new rate\n"
                                                                   << report.text;
        ExpectShot(name + "-mid", "playthrough-combining-" + name + "-midgame.png");
        ExpectShot(name + "-end", "playthrough-combining-" + name + "-summary.png");
        ExpectCleanLog();
    }

    // A round of the blend in free play, start to finish.
    void PressesInFreePlay(const std::string& blend, const std::string& name)
    {
        ASSERT_FALSE(mServer.Display().empty()) << "Xvfb did not start";
        TFullScreenRequests windowManager(mServer.Display(), 1024, 768);
        SavesAWineryMaking("free_mode", blend, true);
        TReport report;
        ASSERT_EQ(PlayFast(PlaysARound("menuFreeMode", false, blend, name), report), 0) << report.text << LogText();
        ExpectTheRound(report, blend, name);
    }

    int mBlendId = 0;
};

TEST_F(PlayThroughCombiningTest, ACareersFirstPressingRunsTheLessonThenRaisesTheBottlesADay)
{
    ASSERT_FALSE(mServer.Display().empty()) << "Xvfb did not start";
    TFullScreenRequests windowManager(mServer.Display(), 1024, 768);
    SavesAWineryMaking("carreer_mode", "chianti", false);
    TReport report;
    ASSERT_EQ(PlayFast(PlaysARound("menuCareer", true, "chianti", "lesson"), report), 0) << report.text << LogText();
    ExpectTheRound(report, "chianti", "lesson");
}

// Free play, with a blend of four grapes and one of five.
TEST_F(PlayThroughCombiningTest, AFourGrapeBlendPressedInFreePlayRaisesTheBottlesADay)
{
    PressesInFreePlay("super_tuscan", "four");
}

TEST_F(PlayThroughCombiningTest, AFiveGrapeBlendPressedInFreePlayRaisesTheBottlesADay)
{
    PressesInFreePlay("grand_cru_bordeaux", "five");
}

}  // namespace

// Typing under a real X server, through the server's own keyboard input
// (XTest): the key and character events the program gets for a letter, for
// the keys that bring characters of their own, and for chords with Ctrl and
// Alt, exactly as the window system it was made for gives them: Alt without
// Ctrl makes a menu key (no character, releases not reported), Ctrl a
// control character, Ctrl with Alt an ordinary key.
#include "ProbeFrame.h"
#include "XvfbScreen.h"

#include "platform/window/TPlatformEvent.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TTyped {
    int type;
    int code;
    int modifiers;
};

struct TChord {
    const char* what;
    std::vector<KeySym> keys;
    std::vector<TTyped> events;
};

const int D = kEventKeyDown;
const int U = kEventKeyUp;
const int C = kEventChar;   // kEventCharWide in wide mode
const int kShift = kModShift, kCtrl = kModCtrl, kAlt = kModAlt;
const int kVkShift = 16, kVkCtrl = 17, kVkAlt = 18;

const TChord kChords[] = {
    {"a", {XK_a}, {{D, 'A', 0}, {C, 'a', 0}, {U, 'A', 0}}},
    {"Shift+a", {XK_Shift_L, XK_a},
     {{D, kVkShift, kShift}, {D, 'A', kShift}, {C, 'A', 0}, {U, 'A', kShift}, {U, kVkShift, 0}}},
    {"Ctrl+a", {XK_Control_L, XK_a}, {{D, kVkCtrl, kCtrl}, {D, 'A', kCtrl}, {C, 1, 0}, {U, 'A', kCtrl}, {U, kVkCtrl, 0}}},
    {"Ctrl+Shift+a", {XK_Control_L, XK_Shift_L, XK_a},
     {{D, kVkCtrl, kCtrl},
      {D, kVkShift, kCtrl | kShift},
      {D, 'A', kCtrl | kShift},
      {C, 1, 0},
      {U, 'A', kCtrl | kShift},
      {U, kVkShift, kCtrl},
      {U, kVkCtrl, 0}}},
    {"Ctrl+1", {XK_Control_L, XK_1}, {{D, kVkCtrl, kCtrl}, {D, '1', kCtrl}, {U, '1', kCtrl}, {U, kVkCtrl, 0}}},
    {"Alt+a", {XK_Alt_L, XK_a}, {{D, kVkAlt, kAlt}, {D, 'A', kAlt}}},
    {"Alt+Shift+a", {XK_Alt_L, XK_Shift_L, XK_a}, {{D, kVkAlt, kAlt}, {D, kVkShift, kAlt | kShift}, {D, 'A', kAlt | kShift}}},
    {"Alt+1", {XK_Alt_L, XK_1}, {{D, kVkAlt, kAlt}, {D, '1', kAlt}}},
    {"Alt+space", {XK_Alt_L, XK_space}, {{D, kVkAlt, kAlt}, {D, ' ', kAlt}}},
    {"Alt+Backspace", {XK_Alt_L, XK_BackSpace}, {{D, kVkAlt, kAlt}, {D, 8, kAlt}}},
    {"Ctrl+Alt+a", {XK_Control_L, XK_Alt_L, XK_a},
     {{D, kVkCtrl, kCtrl}, {D, kVkAlt, kCtrl}, {D, 'A', kCtrl}, {U, 'A', kCtrl}, {U, kVkAlt, kCtrl}, {U, kVkCtrl, 0}}},
    {"Backspace", {XK_BackSpace}, {{D, 8, 0}, {C, 8, 0}, {U, 8, 0}}},
    {"Ctrl+Backspace", {XK_Control_L, XK_BackSpace},
     {{D, kVkCtrl, kCtrl}, {D, 8, kCtrl}, {C, 127, 0}, {U, 8, kCtrl}, {U, kVkCtrl, 0}}},
    {"Tab", {XK_Tab}, {{D, 9, 0}, {C, 9, 0}, {U, 9, 0}}},
    {"Return", {XK_Return}, {{D, 13, 0}, {C, 13, 0}, {U, 13, 0}}},
    {"Ctrl+Return", {XK_Control_L, XK_Return}, {{D, kVkCtrl, kCtrl}, {D, 13, kCtrl}, {C, 10, 0}, {U, 13, kCtrl}, {U, kVkCtrl, 0}}},
    {"Escape", {XK_Escape}, {{D, 27, 0}, {C, 27, 0}, {U, 27, 0}}},
};

// After each chord F5 is typed: its release ends what the chord gave.
const char kF5Down[] = "11 116 0\n";
const char kF5Up[] = "12 116 0\n";

std::string Describe(const std::vector<TTyped>& events, bool wide)
{
    std::string text;
    for (const TTyped& e : events)
        text += std::to_string(e.type == C && wide ? kEventCharWide : e.type) + " " + std::to_string(e.code) + " " +
                std::to_string(e.modifiers) + "\n";
    return text;
}

// The frame probe with its key and character events written to a file, its
// window in front with the keyboard focus.
class TextInputTest : public FrameProbeTest {
protected:
    void StartTyping(bool wide)
    {
        if (wide)
            mTemp.Write("wd/assets/settings.xml", "<settings><utf8mode>1</utf8mode></settings>");
        mEnvironment.emplace_back("VL_FRAME_PROBE_EVENTS", mTemp / "events.txt");
        StartProbe();
        TScreenLook::TGeometry box = mLook.Geometry(mWindow);
        mLook.MovePointer(box.x + 10, box.y + 10);
        mLook.Focus(mWindow);
    }

    // What the program got for the chord.
    std::string Typed(const std::vector<KeySym>& keys)
    {
        const size_t before = Events().size();
        mLook.TypeChord(keys);
        mLook.TypeChord({XK_F5});
        WaitFor([&] { return Events().find(kF5Up, before) != std::string::npos; }, kStartLimit);
        const std::string events = Events().substr(before);
        return events.substr(0, events.find(kF5Down));
    }

    void TypeEveryChord(bool wide)
    {
        for (const TChord& chord : kChords)
            EXPECT_EQ(Typed(chord.keys), Describe(chord.events, wide)) << chord.what << (wide ? ", wide mode" : "");
    }

    std::string Events() const
    {
        std::ifstream file(mTemp / "events.txt");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(TextInputTest, KeysAndChordsGiveTheWindowSystemsEventsAndNoOthers)
{
    StartTyping(false);
    TypeEveryChord(false);
    CloseProbe();
}

TEST_F(TextInputTest, InWideModeEveryCharacterIsWide)
{
    StartTyping(true);
    TypeEveryChord(true);
    CloseProbe();
}

}  // namespace

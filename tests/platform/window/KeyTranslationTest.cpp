/*
 * Checks how SDL key events, typed text and modifier states turn into the platform's own events.
 * Table rows pair an input with the exact list of events it must give: KeyEvent builds the SDL
 * event by hand, the translation function fills a vector, and Describe turns both that vector and
 * the expected list into text to compare. Keys themselves bring characters only for control codes
 * such as Tab or Ctrl+C, while printable characters come from the text path. The tables are
 * constant and each case gets its own output vector, so neither the tests nor their rows depend on
 * order.
 */
#include "platform/window/KeyTranslation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An expected event, cut down to the fields that Describe prints. It names them as TPlatformEvent
// does, so one template serves both types.
struct TOut {
    int type;
    int code;
    int modifiers;
};

// One key event and its full result. Scancode and sym are given separately because they can
// disagree: the A position with SDLK_q must give 'Q', so the letter follows the sym. Pad 8 with
// SDLK_UP gives 128 without kModExtended, while the Up key gives 128 with it, so that bit follows
// the physical key.
struct TKeyCase {
    // Added to each failed expectation, since the loops run many rows inside a single test.
    const char* what;
    Uint32 type;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    // Modifier state as reported with the event, which already takes in the key itself: the press
    // of left Alt carries KMOD_LALT and its release KMOD_NONE. Lock bits such as KMOD_NUM may be
    // set but must not show up in the expected modifiers.
    Uint16 mod;
    // Return value expected next to the events. The rows that ask for a toggle expect kNone as
    // their only event, so such a key press is not also passed on as an ordinary key down.
    TKeyAction action;
    // Order counts: a key down comes before the character that the same press brings.
    std::vector<TOut> events;
};

// Input that yields nothing usable, such as Insert without Shift, must still give one event of
// type kEventNone. An empty vector would not match, because Describe turns it into an empty
// string.
const TOut kNone{kEventNone, 0, 0};

SDL_KeyboardEvent KeyEvent(const TKeyCase& c)
{
    // The braces zero the fields that no row sets, among them the repeat count, so every row
    // stands for a first press or a release and not for auto-repeat.
    SDL_KeyboardEvent event{};
    event.type = c.type;
    // Derived from the type so that the two cannot contradict each other in a row.
    event.state = c.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.keysym.scancode = c.scancode;
    event.keysym.sym = c.sym;
    event.keysym.mod = c.mod;
    return event;
}

// Events, given or expected, as {type,code,modifiers} text.
template <class Event>
std::string Describe(const std::vector<Event>& events)
{
    // Needs only type, code and modifiers from the element type. Codes come out as numbers, so an
    // 'A' without modifiers reads {type,65,0} in a failure message. As the whole list becomes one
    // string, a missing, extra or swapped event shows up as a difference.
    std::string text;
    for (const Event& e : events)
        text += "{" + std::to_string(e.type) + "," + std::to_string(e.code) + "," + std::to_string(e.modifiers) + "}";
    return text;
}

const Uint32 D = SDL_KEYDOWN;
const Uint32 U = SDL_KEYUP;
const TKeyAction N = TKeyAction::kNone;

// SDL key event in, the events the window system would have given out.
const TKeyCase kKeyCases[] = {
    {"letter", D, SDL_SCANCODE_A, SDLK_a, KMOD_NONE, N, {{kEventKeyDown, 'A', 0}}},
    {"letter release", U, SDL_SCANCODE_A, SDLK_a, KMOD_NONE, N, {{kEventKeyUp, 'A', 0}}},
    {"shifted letter: no character (text input brings it)", D, SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, N,
     {{kEventKeyDown, 'A', kModShift}}},
    {"letter of the layout (AZERTY q)", D, SDL_SCANCODE_A, SDLK_q, KMOD_NONE, N, {{kEventKeyDown, 'Q', 0}}},
    {"digit", D, SDL_SCANCODE_1, SDLK_1, KMOD_NONE, N, {{kEventKeyDown, '1', 0}}},
    {"Ctrl+C", D, SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, N, {{kEventKeyDown, 'C', kModCtrl}, {kEventChar, 3, 0}}},
    {"Ctrl+Shift+Z", D, SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, N,
     {{kEventKeyDown, 'Z', kModCtrl | kModShift}, {kEventChar, 26, 0}}},
    {"Backspace", D, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, N, {{kEventKeyDown, 8, 0}, {kEventChar, 8, 0}}},
    {"Ctrl+Backspace", D, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL, N,
     {{kEventKeyDown, 8, kModCtrl}, {kEventChar, 127, 0}}},
    {"Tab", D, SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, N, {{kEventKeyDown, 9, 0}, {kEventChar, 9, 0}}},
    {"Ctrl+Tab: no character", D, SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LCTRL, N, {{kEventKeyDown, 9, kModCtrl}}},
    {"Enter", D, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, N, {{kEventKeyDown, 13, 0}, {kEventChar, 13, 0}}},
    {"Ctrl+Enter", D, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, N,
     {{kEventKeyDown, 13, kModCtrl}, {kEventChar, 10, 0}}},
    {"pad Enter is extended", D, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, N,
     {{kEventKeyDown, 13, kModExtended}, {kEventChar, 13, 0}}},
    {"Escape", D, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, N, {{kEventKeyDown, 27, 0}, {kEventChar, 27, 0}}},
    {"Escape release", U, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, N, {{kEventKeyUp, 27, 0}}},
    {"Up", D, SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, N, {{kEventKeyDown, 128, kModExtended}}},
    {"Up release", U, SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, N, {{kEventKeyUp, 128, kModExtended}}},
    {"Down", D, SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, N, {{kEventKeyDown, 129, kModExtended}}},
    {"Left", D, SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, N, {{kEventKeyDown, 130, kModExtended}}},
    {"Alt+Left: untranslated", D, SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LALT, N,
     {{kEventKeyDown, 37, kModAlt | kModExtended}}},
    {"Right", D, SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, N, {{kEventKeyDown, 131, kModExtended}}},
    {"Page Up", D, SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, N, {{kEventKeyDown, 133, kModExtended}}},
    {"Page Down", D, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, N, {{kEventKeyDown, 134, kModExtended}}},
    {"Home keeps its code", D, SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, N, {{kEventKeyDown, 36, kModExtended}}},
    {"Delete", D, SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, N, {{kEventKeyDown, 255, kModExtended}}},
    {"Insert alone", D, SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, N, {kNone}},
    {"Shift+Insert", D, SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_LSHIFT, N,
     {{kEventKeyDown, 132, kModShift | kModExtended}}},
    {"Ctrl+Insert", D, SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_LCTRL, N, {kNone}},
    {"pad 8 with Num Lock", D, SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, N, {{kEventKeyDown, '8', 0}}},
    {"pad 8 without Num Lock is the pad's Up", D, SDL_SCANCODE_KP_8, SDLK_UP, KMOD_NONE, N, {{kEventKeyDown, 128, 0}}},
    {"pad 0 without Num Lock is an Insert", D, SDL_SCANCODE_KP_0, SDLK_INSERT, KMOD_LSHIFT, N,
     {{kEventKeyDown, 132, kModShift}}},
    {"pad decimal", D, SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, N, {{kEventKeyDown, '.', 0}}},
    {"pad multiply", D, SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, KMOD_NONE, N, {{kEventKeyDown, '*', 0}}},
    {"pad add", D, SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, N, {{kEventKeyDown, '+', 0}}},
    {"pad subtract", D, SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_NONE, N, {{kEventKeyDown, '-', 0}}},
    {"pad divide is extended", D, SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, KMOD_NONE, N,
     {{kEventKeyDown, '/', kModExtended}}},
    {"equals-and-plus key", D, SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_NONE, N, {{kEventKeyDown, '+', 0}}},
    {"minus key", D, SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_NONE, N, {{kEventKeyDown, '-', 0}}},
    {"period key", D, SDL_SCANCODE_PERIOD, SDLK_PERIOD, KMOD_NONE, N, {{kEventKeyDown, '.', 0}}},
    {"slash key", D, SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_NONE, N, {{kEventKeyDown, '/', 0}}},
    {"semicolon key", D, SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, KMOD_NONE, N, {{kEventKeyDown, ';', 0}}},
    {"comma key", D, SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_NONE, N, {{kEventKeyDown, ',', 0}}},
    {"grave key", D, SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, KMOD_NONE, N, {{kEventKeyDown, '`', 0}}},
    {"left bracket key", D, SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_NONE, N, {{kEventKeyDown, '[', 0}}},
    {"backslash key", D, SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, KMOD_NONE, N, {{kEventKeyDown, '\\', 0}}},
    {"right bracket key", D, SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, KMOD_NONE, N, {{kEventKeyDown, ']', 0}}},
    {"apostrophe key", D, SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, KMOD_NONE, N, {{kEventKeyDown, '\'', 0}}},
    {"key left of Z keeps its code (above 222)", D, SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, KMOD_NONE, N,
     {{kEventKeyDown, 226, 0}}},
    {"F1", D, SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, N, {{kEventKeyDown, 112, 0}}},
    {"F12", D, SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, N, {{kEventKeyDown, 123, 0}}},
    {"Alt+F1: statistics overlay", D, SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT, TKeyAction::kToggleDebugInfo, {kNone}},
    {"Alt+Enter: full screen", D, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, TKeyAction::kToggleFullScreen,
     {kNone}},
    {"Alt+X: no character", D, SDL_SCANCODE_X, SDLK_x, KMOD_LALT, N, {{kEventKeyDown, 'X', kModAlt}}},
    {"release while Alt is held", U, SDL_SCANCODE_X, SDLK_x, KMOD_LALT, N, {kNone}},
    {"Alt itself", D, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, N, {{kEventKeyDown, 18, kModAlt}}},
    {"Alt released", U, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE, N, {kNone}},
    // With Ctrl held as well the window system takes the keys as ordinary
    // ones (Ctrl+Alt is AltGr): untranslated Alt bit, no character of the key.
    {"Alt pressed while Ctrl is held", D, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LCTRL | KMOD_LALT, N,
     {{kEventKeyDown, 18, kModCtrl}}},
    {"Ctrl+Alt+A", D, SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_LALT, N, {{kEventKeyDown, 'A', kModCtrl}}},
    {"Ctrl+Alt+A released", U, SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_LALT, N, {{kEventKeyUp, 'A', kModCtrl}}},
    {"Alt released while Ctrl is held", U, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LCTRL, N, {{kEventKeyUp, 18, kModCtrl}}},
    {"Ctrl+Alt+Backspace", D, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_RCTRL | KMOD_LALT, N,
     {{kEventKeyDown, 8, kModCtrl}}},
    {"Ctrl+Alt+Enter: no full-screen switch", D, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL | KMOD_LALT, N,
     {{kEventKeyDown, 13, kModCtrl}}},
    {"right Alt is extended", D, SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, N,
     {{kEventKeyDown, 18, kModAlt | kModExtended}}},
    {"right Ctrl is extended", D, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, N,
     {{kEventKeyDown, 17, kModCtrl | kModExtended}}},
    {"Shift itself", D, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, N, {{kEventKeyDown, 16, kModShift}}},
    {"a key the window system has no code for", D, SDL_SCANCODE_MUTE, SDLK_MUTE, KMOD_NONE, N, {kNone}},
};

// Runs the table in narrow mode, where characters arrive as kEventChar. For Ctrl+C the letter is
// 67 and the character 67 - 64 = 3; for Ctrl+Shift+Z it is 90 - 64 = 26. The Ctrl bit stays on the
// key down only, and the character carries no modifiers. Alt+Left keeps code 37, where Left alone
// becomes 130.
TEST(KeyTranslationTest, SdlKeyEventsGiveTheWindowSystemsEvents)
{
    for (const TKeyCase& c : kKeyCases) {
        // Declared inside the loop so that events of an earlier row cannot reach the comparison.
        std::vector<TPlatformEvent> out;
        TKeyAction action = TranslateSdlKey(KeyEvent(c), false, &out);
        EXPECT_EQ(Describe(out), Describe(c.events)) << c.what;
        // Cast to int because a scoped enum has no implicit conversion, and the numbers are
        // readable when the check fails.
        EXPECT_EQ(int(action), int(c.action)) << c.what;
        // Describe leaves x and y out of its text, so they are checked separately here.
        for (const TPlatformEvent& e : out)
            EXPECT_EQ(e.x + e.y, 0) << c.what;
    }
}

// In wide mode ("utf8mode") the characters that keys bring are wide ones.
TEST(KeyTranslationTest, InWideModeTheKeysCharactersAreWide)
{
    // The codes are the same as in narrow mode, 127 for Ctrl+Backspace and 10 for Ctrl+Enter
    // included; only the type of the character event changes. Key downs are not affected by the
    // mode.
    const TKeyCase cases[] = {
        {"Backspace", D, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, N, {{kEventKeyDown, 8, 0}, {kEventCharWide, 8, 0}}},
        {"Ctrl+Backspace", D, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL, N,
         {{kEventKeyDown, 8, kModCtrl}, {kEventCharWide, 127, 0}}},
        {"Tab", D, SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, N, {{kEventKeyDown, 9, 0}, {kEventCharWide, 9, 0}}},
        {"Enter", D, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, N, {{kEventKeyDown, 13, 0}, {kEventCharWide, 13, 0}}},
        {"Ctrl+Enter", D, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RCTRL, N,
         {{kEventKeyDown, 13, kModCtrl}, {kEventCharWide, 10, 0}}},
        {"Escape", D, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, N, {{kEventKeyDown, 27, 0}, {kEventCharWide, 27, 0}}},
        {"Ctrl+Z", D, SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, N, {{kEventKeyDown, 'Z', kModCtrl}, {kEventCharWide, 26, 0}}},
        {"letter: no character (text input brings it)", D, SDL_SCANCODE_A, SDLK_a, KMOD_NONE, N,
         {{kEventKeyDown, 'A', 0}}},
    };
    for (const TKeyCase& c : cases) {
        std::vector<TPlatformEvent> out;
        // The returned action is not used here; the narrow-mode test compares it for each of its
        // rows.
        TranslateSdlKey(KeyEvent(c), true, &out);
        EXPECT_EQ(Describe(out), Describe(c.events)) << c.what;
    }
}

// Alt without Ctrl makes a key a menu key and Ctrl without Alt a control
// character: the window system types no character of the layout for either.
// Ctrl with Alt, and the right Alt alone, are the layout's AltGr.
TEST(KeyTranslationTest, TextTypedWithAltOrCtrlButNotBothIsAShortcutsText)
{
    // Shift and the lock keys must not affect the answer, and the two Alt keys must be told apart:
    // KMOD_LALT alone is a shortcut, KMOD_RALT alone is not. KMOD_MODE counts as typing text too.
    const struct {
        Uint16 mod;
        bool shortcut;
    } cases[] = {
        {KMOD_NONE, false},
        {KMOD_LSHIFT, false},
        {KMOD_CAPS | KMOD_NUM, false},
        {KMOD_LALT, true},
        {KMOD_LALT | KMOD_RSHIFT, true},
        {KMOD_LCTRL, true},
        {KMOD_RCTRL | KMOD_LSHIFT, true},
        {KMOD_LCTRL | KMOD_LALT, false},
        {KMOD_RALT, false},
        {KMOD_RALT | KMOD_LSHIFT, false},
        {KMOD_LCTRL | KMOD_RALT, false},
        {KMOD_MODE, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsShortcutText(c.mod), c.shortcut) << std::hex << c.mod;
}

// A UTF-8 string as text input delivers it, the mode flag, and the events expected in order.
struct TTextCase {
    const char* text;
    bool wide;
    std::vector<TOut> events;
};

TEST(KeyTranslationTest, TextBecomesOneCharacterEventPerCodePoint)
{
    // The euro sign's three bytes decode to U+20AC, which is 0x80 in narrow mode and 0x20AC in
    // wide mode. A character outside the code page gives kEventCharWide even in narrow mode, so a
    // receiver must handle both types there. U+1F600 stays one event and is not split into a
    // surrogate pair.
    const TTextCase cases[] = {
        {"a", false, {{kEventChar, 'a', 0}}},
        {"ab", false, {{kEventChar, 'a', 0}, {kEventChar, 'b', 0}}},
        {"\xc3\xa9", false, {{kEventChar, 0xE9, 0}}},          // e acute: Latin-1 range
        {"\xe2\x82\xac", false, {{kEventChar, 0x80, 0}}},      // euro sign: Windows-1252's 0x80
        {"\xc5\x92", false, {{kEventChar, 0x8C, 0}}},          // OE ligature
        // Not in the code page: the character itself, never a "?".
        {"\xd0\x96", false, {{kEventCharWide, 0x416, 0}}},     // Cyrillic Zhe
        {"\xf0\x9f\x98\x80", false, {{kEventCharWide, 0x1F600, 0}}},
        {"?", false, {{kEventChar, '?', 0}}},
        {"\xd0\x96", true, {{kEventCharWide, 0x416, 0}}},
        {"\xf0\x9f\x98\x80", true, {{kEventCharWide, 0x1F600, 0}}},
        {"a\xe2\x82\xac", true, {{kEventCharWide, 'a', 0}, {kEventCharWide, 0x20AC, 0}}},
        {"", false, {kNone}},
    };
    for (const TTextCase& c : cases) {
        std::vector<TPlatformEvent> out;
        TranslateSdlText(c.text, c.wide, &out);
        // The mode is part of the message because some strings appear in the table once for each
        // mode.
        EXPECT_EQ(Describe(out), Describe(c.events)) << c.text << (c.wide ? " wide" : " narrow");
    }
}

// Probes the edges of the replaced range: 32, just below it, passes through and 33 becomes 133,
// the code the Page Up row expects. At the top 222 becomes an apostrophe, while 226 is above the
// range and stays as it is.
TEST(KeyTranslationTest, OnlyCodesFrom33To222AreReplaced)
{
    EXPECT_EQ(TranslateKeyDown(13), 13);
    EXPECT_EQ(TranslateKeyDown(32), 32);
    EXPECT_EQ(TranslateKeyDown(33), 133);
    EXPECT_EQ(TranslateKeyDown(222), '\'');
    EXPECT_EQ(TranslateKeyDown(226), 226);
    // Codes 96 and 105 drop by 48 to the characters '0' (48) and '9' (57), so pad digits end up
    // with the same codes as the digit row.
    EXPECT_EQ(TranslateKeyDown(96), '0');
    EXPECT_EQ(TranslateKeyDown(105), '9');
    EXPECT_EQ(TranslateKeyDown(108), 10);
    // Lies inside the range yet maps to itself, since letter codes already equal the capital
    // letters.
    EXPECT_EQ(TranslateKeyDown(65), 65);
    // A release must name the same code as its press, or a receiver that tracks held keys would
    // never see the key go up. The loop covers every one-byte code.
    for (int key = 0; key < 256; ++key)
        EXPECT_EQ(TranslateKeyUp(key), TranslateKeyDown(key));
}

// Left and right keys give the same bit, and Alt is dropped even when it is held with the other
// two, unlike in key events, which can carry kModAlt.
TEST(KeyTranslationTest, MouseModifiersAreShiftAndCtrlOnly)
{
    EXPECT_EQ(MouseModifiers(KMOD_NONE), 0);
    EXPECT_EQ(MouseModifiers(KMOD_RSHIFT), kModShift);
    EXPECT_EQ(MouseModifiers(KMOD_LCTRL | KMOD_LSHIFT | KMOD_LALT), kModShift | kModCtrl);
}

}  // namespace

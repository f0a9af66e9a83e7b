// SDL keys and text to the engine's key codes and characters.
#include "platform/window/KeyTranslation.h"

#include "core/base/TString.h"

#include <iterator>

namespace {

// Windows virtual-key codes by name.
enum : int {
    kVkClear = 12,
    kVkShift = 16,
    kVkControl = 17,
    kVkPause = 19,
    kVkCapital = 20,
    kVkSpace = 32,
    kVkPrior = 33,
    kVkNext = 34,
    kVkEnd = 35,
    kVkHome = 36,
    kVkLeft = 37,
    kVkUp = 38,
    kVkRight = 39,
    kVkDown = 40,
    kVkSnapshot = 44,
    kVkDelete = 46,
    kVkLeftWin = 91,
    kVkRightWin = 92,
    kVkApps = 93,
    // The ten pad digits run without a gap from 96 to 105; kPadKeys and TranslateKeyDown both
    // compute with that.
    kVkNumpad0 = 96,
    kVkMultiply = 106,
    kVkAdd = 107,
    kVkSeparator = 108,
    kVkSubtract = 109,
    kVkDecimal = 110,
    kVkDivide = 111,
    kVkNumLock = 144,
    kVkScroll = 145,
    kVkOemSemicolon = 186,
    kVkOemPlus = 187,
    kVkOemComma = 188,
    kVkOemMinus = 189,
    kVkOemPeriod = 190,
    kVkOemSlash = 191,
    kVkOemGrave = 192,
    kVkOemOpenBracket = 219,
    kVkOemBackslash = 220,
    kVkOemCloseBracket = 221,
    kVkOemQuote = 222,
    // At 226 this lies above the range that TranslateKeyDown looks up in the table, so it reaches
    // the engine unchanged.
    kVkOem102 = 226,
};

struct TKeyReplacement {
    int virtualKey;
    int code;
};

// Searched from the top, first match wins. Only codes from 33 to 222 that are not pad digits get
// this far, so an entry for any other code would have no effect. Several keys may share a result:
// the pad's plus and the main plus key both give '+'.
const TKeyReplacement kKeyReplacements[] = {
    {kVkUp, kKeyUp},     {kVkDown, kKeyDown},     {kVkLeft, kKeyLeft},      {kVkRight, kKeyRight},
    {kVkInsert, kKeyInsert}, {kVkPrior, kKeyPageUp}, {kVkNext, kKeyPageDown}, {kVkDelete, kKeyDelete},
    {kVkMultiply, '*'},  {kVkAdd, '+'},           {kVkOemPlus, '+'},        {kVkSeparator, 10},
    {kVkSubtract, '-'},  {kVkOemMinus, '-'},      {kVkDecimal, '.'},        {kVkOemPeriod, '.'},
    {kVkDivide, '/'},    {kVkOemSlash, '/'},      {kVkOemSemicolon, ';'},   {kVkOemComma, ','},
    {kVkOemGrave, '`'},  {kVkOemOpenBracket, '['}, {kVkOemBackslash, '\\'}, {kVkOemCloseBracket, ']'},
    {kVkOemQuote, '\''},
};

struct TScancodeKey {
    SDL_Scancode scancode;
    int code;
    // Tells apart keys that share a code: Return and the pad's Enter are both 13, and only the
    // latter is extended.
    bool extended;
};

// Keys by position. Letters come from the layout instead (below).
const TScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_RETURN, kVkReturn, false},
    {SDL_SCANCODE_ESCAPE, kVkEscape, false},
    {SDL_SCANCODE_BACKSPACE, kVkBack, false},
    {SDL_SCANCODE_TAB, kVkTab, false},
    {SDL_SCANCODE_SPACE, kVkSpace, false},
    {SDL_SCANCODE_MINUS, kVkOemMinus, false},
    {SDL_SCANCODE_EQUALS, kVkOemPlus, false},
    {SDL_SCANCODE_LEFTBRACKET, kVkOemOpenBracket, false},
    {SDL_SCANCODE_RIGHTBRACKET, kVkOemCloseBracket, false},
    {SDL_SCANCODE_BACKSLASH, kVkOemBackslash, false},
    {SDL_SCANCODE_NONUSHASH, kVkOemBackslash, false},
    {SDL_SCANCODE_SEMICOLON, kVkOemSemicolon, false},
    {SDL_SCANCODE_APOSTROPHE, kVkOemQuote, false},
    {SDL_SCANCODE_GRAVE, kVkOemGrave, false},
    {SDL_SCANCODE_COMMA, kVkOemComma, false},
    {SDL_SCANCODE_PERIOD, kVkOemPeriod, false},
    {SDL_SCANCODE_SLASH, kVkOemSlash, false},
    {SDL_SCANCODE_NONUSBACKSLASH, kVkOem102, false},
    {SDL_SCANCODE_CAPSLOCK, kVkCapital, false},
    {SDL_SCANCODE_PRINTSCREEN, kVkSnapshot, true},
    {SDL_SCANCODE_SCROLLLOCK, kVkScroll, false},
    {SDL_SCANCODE_PAUSE, kVkPause, false},
    {SDL_SCANCODE_INSERT, kVkInsert, true},
    {SDL_SCANCODE_HOME, kVkHome, true},
    {SDL_SCANCODE_PAGEUP, kVkPrior, true},
    {SDL_SCANCODE_DELETE, kVkDelete, true},
    {SDL_SCANCODE_END, kVkEnd, true},
    {SDL_SCANCODE_PAGEDOWN, kVkNext, true},
    {SDL_SCANCODE_RIGHT, kVkRight, true},
    {SDL_SCANCODE_LEFT, kVkLeft, true},
    {SDL_SCANCODE_DOWN, kVkDown, true},
    {SDL_SCANCODE_UP, kVkUp, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, kVkNumLock, true},
    {SDL_SCANCODE_KP_DIVIDE, kVkDivide, true},
    {SDL_SCANCODE_KP_MULTIPLY, kVkMultiply, false},
    {SDL_SCANCODE_KP_MINUS, kVkSubtract, false},
    {SDL_SCANCODE_KP_PLUS, kVkAdd, false},
    {SDL_SCANCODE_KP_ENTER, kVkReturn, true},
    {SDL_SCANCODE_KP_COMMA, kVkSeparator, false},
    {SDL_SCANCODE_APPLICATION, kVkApps, true},
    {SDL_SCANCODE_LCTRL, kVkControl, false},
    {SDL_SCANCODE_RCTRL, kVkControl, true},
    {SDL_SCANCODE_LSHIFT, kVkShift, false},
    {SDL_SCANCODE_RSHIFT, kVkShift, false},
    {SDL_SCANCODE_LALT, kVkMenu, false},
    {SDL_SCANCODE_RALT, kVkMenu, true},
    {SDL_SCANCODE_LGUI, kVkLeftWin, true},
    {SDL_SCANCODE_RGUI, kVkRightWin, true},
};

// The numeric pad from 1 to 0 and the decimal key: with Num Lock the digit
// keys, without it the editing and arrow keys (not extended: they are the
// pad's own keys).
struct TPadKey {
    SDL_Scancode scancode;
    int withNumLock;
    int withoutNumLock;
};

// Pad 7 is 103 with Num Lock, which TranslateKeyDown turns into '7', and 36 (Home) without it.
const TPadKey kPadKeys[] = {
    {SDL_SCANCODE_KP_1, kVkNumpad0 + 1, kVkEnd},   {SDL_SCANCODE_KP_2, kVkNumpad0 + 2, kVkDown},
    {SDL_SCANCODE_KP_3, kVkNumpad0 + 3, kVkNext},  {SDL_SCANCODE_KP_4, kVkNumpad0 + 4, kVkLeft},
    {SDL_SCANCODE_KP_5, kVkNumpad0 + 5, kVkClear}, {SDL_SCANCODE_KP_6, kVkNumpad0 + 6, kVkRight},
    {SDL_SCANCODE_KP_7, kVkNumpad0 + 7, kVkHome},  {SDL_SCANCODE_KP_8, kVkNumpad0 + 8, kVkUp},
    {SDL_SCANCODE_KP_9, kVkNumpad0 + 9, kVkPrior}, {SDL_SCANCODE_KP_0, kVkNumpad0, kVkInsert},
    {SDL_SCANCODE_KP_PERIOD, kVkDecimal, kVkDelete},
};

// Alt is not carried over here; the system-key path adds kModAlt itself.
int KeyboardModifiers(uint16_t sdlModifiers, bool extended)
{
    return MouseModifiers(sdlModifiers) | (extended ? kModExtended : 0);
}

TPlatformEvent Event(int type, int code, int modifiers)
{
    TPlatformEvent event;
    MakePlatformEvent(&event, type, 0, 0, code, modifiers);
    return event;
}

// The character that the window system makes of a key press, or 0. With
// Ctrl and Alt both held the layout's AltGr characters apply, which the
// text input brings; these keys have none there.
int CharacterOfKey(int virtualKey, uint16_t sdlModifiers)
{
    // Alt without Ctrl has already gone down the system-key path, so in practice this catches Ctrl
    // with Alt.
    if (sdlModifiers & KMOD_ALT)
        return 0;
    const bool ctrl = (sdlModifiers & KMOD_CTRL) != 0;
    // Ctrl+C gives 67 - 65 + 1 = 3. A letter without Ctrl falls through to 0, because its
    // character arrives as text through TranslateSdlText and would otherwise be reported twice.
    if (ctrl && virtualKey >= 'A' && virtualKey <= 'Z')
        return virtualKey - 'A' + 1;
    switch (virtualKey) {
    case kVkBack:
        return ctrl ? 127 : 8;
    case kVkTab:
        return ctrl ? 0 : 9;
    case kVkReturn:
        return ctrl ? 10 : 13;
    case kVkEscape:
        return 27;
    default:
        return 0;
    }
}

// The window system's system keys: those pressed or let go while Alt is held
// and Ctrl is not, and Alt itself (Ctrl with Alt is AltGr, an ordinary shift).
bool IsSystemKey(const TVirtualKey& key, uint16_t sdlModifiers)
{
    // The test on the key code makes Alt itself count even when the modifier state does not
    // include it.
    return ((sdlModifiers & KMOD_ALT) != 0 || key.code == kVkMenu) && (sdlModifiers & KMOD_CTRL) == 0;
}

// A press while Alt is held: the system-key path.
TKeyAction TranslateAltKeyDown(const TVirtualKey& key, uint16_t sdlModifiers, std::vector<TPlatformEvent>* out)
{
    if (key.code == kVkReturn || key.code == kVkF1) {
        out->push_back(Event(kEventNone, 0, 0));
        return key.code == kVkReturn ? TKeyAction::kToggleFullScreen : TKeyAction::kToggleDebugInfo;
    }
    // The code stays a plain virtual key: Alt+Left reports 37, not kKeyLeft.
    out->push_back(Event(kEventKeyDown, key.code, kModAlt | KeyboardModifiers(sdlModifiers, key.extended)));
    return TKeyAction::kNone;
}

void TranslateKeyPress(const TVirtualKey& key, uint16_t sdlModifiers, bool wide, std::vector<TPlatformEvent>* out)
{
    // The extended bit stays in the reported event but is masked out of the Insert test, so the
    // Insert key and pad 0 without Num Lock are treated alike. The test is for equality, so
    // Ctrl+Shift+Insert is dropped as well.
    const int modifiers = KeyboardModifiers(sdlModifiers, key.extended);
    // Insert means "paste" only with Shift; alone or with Ctrl it is not reported.
    if (key.code == kVkInsert && (modifiers & ~kModExtended) != kModShift) {
        out->push_back(Event(kEventNone, 0, 0));
        return;
    }
    out->push_back(Event(kEventKeyDown, TranslateKeyDown(key.code), modifiers));
    // The character follows its key event and carries no modifiers: Ctrl+C gives key 67 with
    // kModCtrl, then character 3 with 0.
    if (int character = CharacterOfKey(key.code, sdlModifiers))
        out->push_back(Event(wide ? kEventCharWide : kEventChar, character, 0));
}

}  // namespace

int TranslateKeyDown(int virtualKey)
{
    // Codes outside the table's span are cut to one byte: 13 stays 13, and 300 would become 44.
    if (virtualKey < 33 || virtualKey > 222)
        return virtualKey & 0xFF;
    if (virtualKey >= kVkNumpad0 && virtualKey <= kVkNumpad0 + 9)
        return '0' + (virtualKey - kVkNumpad0);
    // Without the replacement Delete, whose virtual key is 46, could not be told from '.', which
    // the decimal key gives.
    for (const TKeyReplacement& replacement : kKeyReplacements)
        if (replacement.virtualKey == virtualKey)
            return replacement.code;
    // Letters, the main digits and the function keys end here with their codes unchanged.
    return virtualKey;
}

int TranslateKeyUp(int virtualKey)
{
    return TranslateKeyDown(virtualKey);
}

// The order of the tests matters: the layout's letter comes first, then positions, and the first
// match decides. On a French layout the key right of L yields 'M' here, before its position could
// make it a semicolon key.
TVirtualKey VirtualKeyFromSdl(const SDL_Keysym& key)
{
    if (key.sym >= 'a' && key.sym <= 'z')
        return {int(key.sym - 'a' + 'A'), false};
    // Reached when the layout gives no Latin letter, as a Cyrillic one does; the position then
    // stands in, so Ctrl+C still works there.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        return {int(key.scancode - SDL_SCANCODE_A + 'A'), false};
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
        return {int(key.scancode - SDL_SCANCODE_1 + '1'), false};
    // SDL numbers the digit row 1 to 9 and then 0, so zero cannot join the range above.
    if (key.scancode == SDL_SCANCODE_0)
        return {'0', false};
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12)
        return {int(key.scancode - SDL_SCANCODE_F1 + kVkF1), false};
    // SDL keeps F13 to F24 in a separate run from F1 to F12, while the virtual keys continue: F13
    // is 112 + 12 = 124 and F24 is 135.
    if (key.scancode >= SDL_SCANCODE_F13 && key.scancode <= SDL_SCANCODE_F24)
        return {int(key.scancode - SDL_SCANCODE_F13 + kVkF1 + 12), false};
    // Num Lock is read from the modifier state that came with this key event, not asked for
    // separately.
    for (const TPadKey& pad : kPadKeys)
        if (pad.scancode == key.scancode)
            return {(key.mod & KMOD_NUM) ? pad.withNumLock : pad.withoutNumLock, false};
    for (const TScancodeKey& entry : kScancodeKeys)
        if (entry.scancode == key.scancode)
            return {entry.code, entry.extended};
    // Code 0 marks an unknown key, which TranslateSdlKey reports as kEventNone.
    return {};
}

int MouseModifiers(uint16_t sdlModifiers)
{
    // The SDL masks cover the left and right keys alike, so the side is lost; Alt and the lock
    // keys are ignored.
    return ((sdlModifiers & KMOD_SHIFT) ? kModShift : 0) | ((sdlModifiers & KMOD_CTRL) ? kModCtrl : 0);
}

// Each path appends at least one event, so the caller gets something for every key event. The
// repeat field is not looked at: a held key's repeats are translated like first presses.
TKeyAction TranslateSdlKey(const SDL_KeyboardEvent& event, bool wide, std::vector<TPlatformEvent>* out)
{
    const TVirtualKey key = VirtualKeyFromSdl(event.keysym);
    const uint16_t mods = event.keysym.mod;
    if (key.code == 0) {
        out->push_back(Event(kEventNone, 0, 0));
        return TKeyAction::kNone;
    }
    // System keys are reported untranslated when pressed, not at all when let go.
    const bool system = IsSystemKey(key, mods);
    // Releases are settled before the system-key path, so letting go of Return with Alt held does
    // not toggle full screen a second time. Any type other than SDL_KEYUP counts as a press.
    if (event.type == SDL_KEYUP) {
        if (system)
            out->push_back(Event(kEventNone, 0, 0));
        else
            out->push_back(Event(kEventKeyUp, TranslateKeyUp(key.code), KeyboardModifiers(mods, key.extended)));
        return TKeyAction::kNone;
    }
    if (system)
        return TranslateAltKeyDown(key, mods, out);
    TranslateKeyPress(key, mods, wide, out);
    return TKeyAction::kNone;
}

bool IsShortcutText(uint16_t sdlModifiers)
{
    const bool leftAlt = (sdlModifiers & KMOD_LALT) != 0;
    const bool alt = (sdlModifiers & KMOD_ALT) != 0;
    const bool ctrl = (sdlModifiers & KMOD_CTRL) != 0;
    // Left Alt alone or Ctrl alone gives true; right Alt alone, or Ctrl with either Alt, gives
    // false. With both Alt keys and no Ctrl the left one decides, giving true.
    return (leftAlt && !ctrl) || (ctrl && !alt);
}

void TranslateSdlText(const char* utf8, bool wide, std::vector<TPlatformEvent>* out)
{
    // The vector may already hold events, so the test at the end compares sizes instead of asking
    // whether it is empty.
    const size_t before = out->size();
    for (const char* p = utf8; *p;) {
        const int length = Utf8SequenceLength(p);
        const uint32_t codePoint = Utf8Decode(p);
        // Stepping byte by byte stops at the terminator, so a sequence cut short at the end of the
        // text cannot carry the pointer past it.
        for (int i = 0; i < length && *p; ++i)
            ++p;
        if (codePoint == 0)
            continue;
        // A character the code page lacks goes as it is, never as a "?".
        const bool narrow = !wide && (codePoint == '?' || NarrowCharacter(codePoint) != '?');
        // A typed '?' needs its own test, since NarrowCharacter's '?' otherwise marks a character
        // without a narrow form. Such characters go out as kEventCharWide even when wide is false,
        // so narrow mode can produce both event types.
        if (narrow)
            out->push_back(Event(kEventChar, NarrowCharacter(codePoint), 0));
        else
            out->push_back(Event(kEventCharWide, int(codePoint), 0));
    }
    // Empty text, or text that decodes only to zeros, still yields one event.
    if (out->size() == before)
        out->push_back(Event(kEventNone, 0, 0));
}

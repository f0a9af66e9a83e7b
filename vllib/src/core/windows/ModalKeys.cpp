// Return, Escape and the hot keys of a modal layer.
#include "core/windows/TModalWindow.h"

#include "core/base/DebugLog.h"
#include "core/base/TMessage.h"
#include "core/windows/ModalButtons.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowSpider.h"

namespace {

// Turns the key events of a modal layer into button presses. OnKeyDown spells the key and its
// modifiers as text and looks that up in mHotKeys; AddHotKey stores its entries through the same
// NormalizeHotKey, so both sides meet on one spelling. OnChar handles Return and Escape without
// the map: it searches the layer's windows for a default or cancel button and otherwise sends a
// kDefaultAction message.
constexpr uint8_t kReturn = 13;
constexpr uint8_t kEscape = 27;

// Finds the shown default and cancel buttons of a subtree, children front
// to back, depth first; a later find replaces an earlier one.
class FindDefault : public TWindowSpider {
public:
    bool Process(TWindow* window) override
    {
        if (IsButtonWindow(window)) {
            if (IsDefaultButton(window) && window->IsShown())
                mDefault = window;
            if (IsCancelButton(window) && window->IsShown())
                mCancel = window;
            // Both known: this child list is done; the enclosing ones go on.
            if (mDefault && mCancel)
                return false;
        }
        window->VisitChildren(*this, false);
        return true;
    }

    TWindow* mDefault = nullptr;
    TWindow* mCancel = nullptr;
};

char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool Contains(const TString& text, const char* part)
{
    return text.Find(part) >= 0;
}

}  // namespace

// Brings the spellings of a hot key to one form: "Control-Shift-a" and "shift-ctrl-A" both become
// "shift-ctrl-A", and "@q" becomes "@Q". Only the last character counts as the key; an empty text
// stays empty.
TString TModalWindow::NormalizeHotKey(const TString& key)
{
    TString text = key;
    text.ToLower();
    if (text.IsEmpty())
        return text;
    const char last = UpperAscii(text.GetAt(text.Length() - 1));
    // The length test keeps a lone "@" an ordinary key.
    if (text.Length() > 1 && text.GetAt(0) == '@')
        return TString("@") + last;
    TString result;
    // The prefixes are added in a fixed order because the map compares whole texts.
    if (Contains(text, "shift-"))
        result += "shift-";
    if (Contains(text, "ctrl-") || Contains(text, "control-"))
        result += "ctrl-";
    if (Contains(text, "alt-"))
        result += "alt-";
    return result + last;
}

void TModalWindow::AddHotKey(const TString& key, const TString& buttonName)
{
    TString normal = NormalizeHotKey(key);
    if (buttonName.IsEmpty())
        mHotKeys.erase(normal);
    else
        mHotKeys[normal] = buttonName;
}

// Expects a normalized key. An empty result can only mean "not bound", as AddHotKey erases an
// entry rather than store an empty name.
TString TModalWindow::FindHotKey(const TString& key) const
{
    auto at = mHotKeys.find(key);
    return at == mHotKeys.end() ? TString() : at->second;
}

void TModalWindow::PressHotKeyButton(const TString& buttonName)
{
    // The name is resolved at the press, so a hot key can be added before its button exists.
    TWindow* button = FindChild(buttonName, -1);
    if (IsButtonWindow(button))
        ClickButton(button);
    else
        DebugLog("ERROR: Hot key button not found. Button:'%s'", buttonName.CStr());
}

bool TModalWindow::OnKeyDown(uint8_t key, int modifiers)
{
    TString typed;
    if (modifiers & 1)
        typed += "shift-";
    if (modifiers & 2)
        typed += "ctrl-";
    if (modifiers & 4)
        typed += "alt-";
    // Key 'S' with modifiers 3 is looked up as "shift-ctrl-S".
    TString button = FindHotKey(NormalizeHotKey(typed + char(key)));
    // An "@" entry is the fallback and ignores the modifiers; an exact match wins over it.
    if (button.IsEmpty())
        button = FindHotKey(TString("@") + char(key));
    if (button.IsEmpty())
        return false;
    PressHotKeyButton(button);
    return true;
}

bool TModalWindow::OnChar(uint8_t character)
{
    if (character != kReturn && character != kEscape)
        return false;
    FindDefault buttons;
    VisitChildren(buttons, false);
    TWindow* button = character == kReturn ? buttons.mDefault : buttons.mCancel;
    // With no such button, or when PressButton returns false, the message below goes out instead.
    if (button && PressButton(button))
        return true;
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* receiver = manager && manager->GetFocus() ? manager->GetFocus() : this;
    receiver->SendMessage(new TMessage(kDefaultAction, TString()));
    return true;
}

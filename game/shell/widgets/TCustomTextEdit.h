// TCustomTextEdit: the game's text field (script type "TextEdit", which it
// takes over from the engine's field). It clicks softly with every typed
// character, can clear its initial text at its first use ("clearinitial":
// a field that shows "Name" until the player starts), and can show another
// window of its dialog only while it holds text ("enablewindow": an OK
// button that is there once a name has been typed). A key it does not take
// (a character its fonts lack, a full field) knocks instead.
#pragma once

#include "core/windows/TTextEdit.h"

#include <memory>

class TSound;

class TCustomTextEdit : public TTextEdit {
    VL_WINDOW_IDENTITY(TCustomTextEdit, TTextEdit)

public:
    TCustomTextEdit();
    ~TCustomTextEdit() override;

    // "clearinitial" and "enablewindow", then the engine field's keys.
    void Init(TWindowStyle& style) override;
    // The first click clears the initial text; later ones are the text's.
    bool OnMouseUp(const TPoint& point) override;
    // The first edit of any kind clears the initial text first; typed
    // characters and Backspace click and show or hide the enable window.
    bool AcceptEdit(int kind, uint8_t character) override;

    bool IsInitialTextCleared() const { return mInitialTextCleared; }
    const TString& GetEnableWindowName() const { return mEnableWindow; }

private:
    void ClearInitialText();
    void PlayTyping();
    void PlayRefused();
    // Shows the enable window when the text will hold characters after the
    // edit about to happen (delta: +1 typed, -1 Backspace), hides it else.
    void UpdateEnableWindow(int delta);

    std::shared_ptr<TSound> mTyping;
    std::shared_ptr<TSound> mRefused;
    bool mInitialTextCleared = true;
    TString mEnableWindow;
};

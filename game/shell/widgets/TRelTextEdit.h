// TRelTextEdit: the company-name field of the logo editor, made in code. It
// mirrors every accepted keystroke into its owner's company name, so that
// the logo's preview follows the typing, and reports Return to its owner
// with the message "textedit_enter_key". Its cursor stays at the end: cursor
// keys, Tab and pasting are refused, so field and name stay in step. It
// takes any character its fonts draw, and knocks at a key it does not take.
#pragma once

#include "core/windows/TTextEdit.h"

#include <memory>

class TSound;

// What the field reports to: the editor that shows the company name.
class TRelTextEditOwner {
public:
    virtual ~TRelTextEditOwner() = default;
    virtual void SetCompanyName(const TString& name) = 0;
    // Lays the logo's title out again from the company name.
    virtual void RebuildTitle() = 0;
};

class TRelTextEdit : public TTextEdit {
    VL_WINDOW_IDENTITY(TRelTextEdit, TTextEdit)

public:
    // The kGeneric message that Return sends up to the editor.
    static constexpr const char* kEnterMessage = "textedit_enter_key";

    TRelTextEdit();
    // Stops the typing sound's voices.
    ~TRelTextEdit() override;

    // Set by the editor before the first key can arrive; not owned.
    void SetOwner(TRelTextEditOwner* owner) { mOwner = owner; }

    // Typing up to the full length and Backspace change the owner's name;
    // Return is reported and refused; everything else is refused.
    bool AcceptEdit(int kind, uint8_t character) override;
    // Keeps the whole character, which AcceptEdit is handed as one byte.
    bool CheckEdit(int kind, uint32_t character) override;

private:
    void PlayTyping();
    void Mirror(const TString& name);

    TRelTextEditOwner* mOwner = nullptr;
    std::shared_ptr<TSound> mTyping;
    std::shared_ptr<TSound> mRefused;
    // The character of the edit being checked.
    uint32_t mChecked = 0;
};

// TTextEdit: a one-line text entry field (script type "TextEdit"): a text
// window that shows an edited string with a blinking cursor, optionally
// masked for passwords. It takes typed characters and editing keys while it
// has the keyboard focus, limits the length, swallows the characters of its
// ignore list, refuses characters its fonts cannot draw, pastes from the
// clipboard and passes the focus on with Tab through the fields of its modal
// layer; every change posts kTextEditChanged named after the field. The
// game's own fields derive from it and replace AcceptEdit.
#pragma once

#include "core/base/TClock.h"
#include "core/windows/TText.h"

#include <memory>
#include <vector>

class TTextEdit : public TText {
    VL_WINDOW_IDENTITY(TTextEdit, TText)

public:
    // What an edit asks the filters about.
    enum TEditKind : int {
        kEditInsert = 0,
        kEditMove = 1,  // Backspace, or the cursor moves left or right
        kEditReturn = 2,
        kEditTab = 3,
        kEditPaste = 4,
        kEditRefused = 5,  // a notice: an edit was refused or hit a limit
    };
    // The fields of one modal layer in the order they joined: the Tab order.
    using TEditGroup = std::vector<TTextEdit*>;

    static constexpr int kDefaultMaxLength = 10;
    // Half of each blink period shows the cursor.
    static constexpr uint32_t kBlinkPeriod = 800;
    static constexpr uint32_t kBlinkRefresh = 200;

    TTextEdit();
    // Leaves the edit group.
    ~TTextEdit() override;

    // Joins the edit group.
    bool OnAttach() override;
    // "password", "length", "ignore" and "utf8", then the text window's keys;
    // the initial label is taken as it is, never as a string-table key.
    void Init(TWindowStyle& style) override;
    void Draw() override;
    // Refreshes the blinking cursor.
    bool OnTimer() override;
    bool OnChar(uint8_t character) override;
    bool OnCharText(const TString& text) override;
    bool OnKeyDown(uint8_t key, int modifiers) override;

    // Any length; the cursor goes to the end.
    void SetText(const TString& text) override;
    // What was typed, never the shown markup.
    TString GetText() override;

    // The character filter that subclasses replace: whether an edit of the
    // kind may happen (characters of 128 and above come as a blank).
    virtual bool AcceptEdit(int kind, uint8_t character);
    // The font and length checks of an insertion, then AcceptEdit.
    virtual bool CheckEdit(int kind, uint32_t character);

    void SetActive(bool active) { mActive = active; }
    void SetIgnore(const TString& ignore) { mIgnore = ignore; }
    // Any character the fonts draw may be typed, and the length counts characters.
    void SetUtf8(bool utf8) { mUtf8 = utf8; }
    int GetMaxLength() const { return mMaxLength; }
    // For fields made in code; a script's field takes "length".
    void SetMaxLength(int length) { mMaxLength = length; }
    // A byte offset into the text.
    uint32_t GetCursor() const { return mCursor; }
    const std::shared_ptr<TEditGroup>& GetEditGroup() const { return mEditGroup; }

private:
    // Joins the group of the other fields of the modal layer, or starts one,
    // and arms the blink timer; nothing without a modal layer above.
    void JoinEditGroup();
    // Builds the shown text from the edited one, the mask and the cursor.
    void Refresh();
    TString ShownText() const;
    // The refusal notice: AcceptEdit of kind 5.
    void NotifyRefused(uint32_t character);
    // Posts kTextEditChanged; true.
    bool Changed();
    void FocusNextField();
    bool Backspace(uint32_t character);
    bool Insert(const TString& character, uint32_t codePoint);
    bool MoveCursor(int key);
    void DeleteAtCursor();
    // Replaces the text with the clipboard's, filtered; whether it did.
    bool Paste();
    TString PastableCharacters(const TString& text) const;
    bool GlyphAvailable(uint32_t character) const;
    int CharacterCount() const;

    int mMaxLength = kDefaultMaxLength;
    std::shared_ptr<TEditGroup> mEditGroup;
    TString mText;
    uint32_t mCursor = 0;
    bool mActive = true;
    bool mUtf8 = false;
    bool mPassword = false;
    bool mCursorShown = false;
    TString mIgnore;
    TClock mCursorClock;
};

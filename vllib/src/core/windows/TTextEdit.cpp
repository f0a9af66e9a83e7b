// The text entry field: its group, its shown text and its filters.
#include "core/windows/TTextEdit.h"

#include "core/base/CodePage.h"
#include "core/base/TMessage.h"
#include "core/base/Utf8Text.h"
#include "core/text/TFontCache.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowSpider.h"
#include "core/windows/TWindowStyle.h"
#include "platform/app/RunEngine.h"
#include "platform/app/TPlatform.h"
#include "platform/window/TPlatformEvent.h"

#include <algorithm>

namespace {

// GlyphAvailable tries this font when the field's own font lacks a character.
constexpr char kDefaultFontFile[] = "fonts/default.mvec";

// Finds the first other entry field of a subtree that has a group, and
// makes the searching field join it.
class TextSpider : public TWindowSpider {
public:
    explicit TextSpider(TTextEdit* field) : mField(field) {}

    bool Process(TWindow* window) override
    {
        auto* other = WindowCast<TTextEdit>(window);
        if (other && other != mField && other->GetEditGroup()) {
            mFound = other->GetEditGroup();
            return false;
        }
        // Each window searches its own children, and a find below makes this return false too,
        // which ends the search on every level above.
        window->VisitChildren(*this, false);
        return !mFound;
    }

    std::shared_ptr<TTextEdit::TEditGroup> mFound;

private:
    TTextEdit* mField;
};

// The text with a backslash before each "<" and "\", so that the layout
// shows it as it is: typed markup presses no buttons and sets no fonts.
TString EscapeMarkup(const TString& text)
{
    TString escaped;
    for (int i = 0; i < text.Length(); ++i) {
        char c = text.GetAt(i);
        if (c == '<' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The byte length of the UTF-8 character at the index, never past the end.
int CharacterLengthAt(const TString& text, int index)
{
    // At least 1, so that loops over malformed text still advance, and cut at the end of the text:
    // a three-byte character with two bytes left gives 2.
    int length = std::max(Utf8SequenceLength(text.CStr() + index), 1);
    return std::min(length, text.Length() - index);
}

TWindowManager* Manager()
{
    return TWindowManager::GetInstance();
}

bool HasGlyph(const char* font, uint32_t character)
{
    TFontCache* cache = TFontCache::GetCurrent();
    TVecFont* found = cache ? cache->GetFont(font) : nullptr;
    return found && found->FindGlyph(character) >= 0;
}

}  // namespace

TWindow* TTextEdit::Create()
{
    return new TTextEdit();
}

TTextEdit::TTextEdit()
{
    mFlags |= kWindowFocusable;
    mCursorClock.Reset();
    mCursorClock.Start();
}

// The group holds plain pointers. A field that stayed listed after its end would be handed to
// SetFocus when another field looks for the next one.
TTextEdit::~TTextEdit()
{
    if (mEditGroup)
        std::erase(*mEditGroup, this);
}

// A field can only join once it is under a modal, which may come after Init, so attaching, drawing
// and key presses try again. Once a group is set the call does nothing, which also keeps the blink
// timer from being set twice. The first field of a layer finds no group and makes one; later ones
// find it and are added at the end, so Tab follows the order of joining.
void TTextEdit::JoinEditGroup()
{
    TModalWindow* modal = GetModal();
    if (mEditGroup || !modal)
        return;
    SetTimer(kBlinkRefresh, true, true, false);
    TextSpider spider(this);
    modal->VisitChildren(spider, false);
    mEditGroup = spider.mFound ? spider.mFound : std::make_shared<TEditGroup>();
    mEditGroup->push_back(this);
}

bool TTextEdit::OnAttach()
{
    JoinEditGroup();
    return true;
}

void TTextEdit::Init(TWindowStyle& style)
{
    JoinEditGroup();
    bool password = style.GetBool("password", false);
    int maxLength = int(style.GetNumber("length", kDefaultMaxLength));
    TString ignore = style.GetString("ignore", TString());
    mUtf8 = style.GetBool("utf8", false);
    TWindowManager* manager = Manager();
    // The label of an entry field is its content, not a key, so look-up is switched off while
    // TText::Init reads it, and the earlier setting is put back afterwards.
    bool labelsWereKeys = manager && manager->SetUseStringTable(false);
    // Set before TText::Init, which shows the label through SetText: it has to be masked from the
    // start.
    if (password)
        mPassword = true;
    TText::Init(style);
    if (manager)
        manager->SetUseStringTable(labelsWereKeys);
    // The limit and the ignored characters apply to typing and pasting. The label has gone in
    // through SetText, which checks neither.
    mMaxLength = maxLength;
    mIgnore = ignore;
}

void TTextEdit::Draw()
{
    JoinEditGroup();
    TText::Draw();
}

// The timer drives the blink: each Refresh compares the caret's phase with the one last shown.
bool TTextEdit::OnTimer()
{
    Refresh();
    return true;
}

// Shown text --------------------------------------------------------------------

void TTextEdit::SetText(const TString& text)
{
    mText = text;
    // The cursor is a byte offset into mText and must lie on the start of a character or at the
    // end, since the text is cut there.
    mCursor = uint32_t(text.Length());
    Refresh();
}

TString TTextEdit::GetText()
{
    return mText;
}

TString TTextEdit::ShownText() const
{
    return mPassword ? StrRepeat(mText.Length(), '*') : mText;
}

// Rebuilds the shown text from mText and the cursor. The caret appears only with the focus, in the
// second half of each blink period. Call it after every change of mText or mCursor, with both
// already up to date, because the text is split at the cursor.
void TTextEdit::Refresh()
{
    TString shown = ShownText();
    TWindowManager* manager = Manager();
    // A harness that compares pictures holds the caret shown: a blink every
    // 400 ms is just as long as its wait for a still screen.
    bool cursorPhase = manager && manager->GetFocus() == this &&
                       (IsAmbientMotionHeld() || uint32_t(mCursorClock.GetTime()) % kBlinkPeriod > kBlinkPeriod / 2);
    if (manager && manager->GetFocus() == this && cursorPhase != mCursorShown) {
        mCursorShown = cursorPhase;
        manager->Invalidate();
    }
    if (!cursorPhase) {
        TText::SetText(EscapeMarkup(shown));
        return;
    }
    // The mask has one byte per byte of the text, so the cursor's offset holds.
    TString before = EscapeMarkup(shown.Mid(0, int(mCursor)));
    // The halves are escaped separately, so that the cursor tag put between them reaches the
    // layout as markup while typed text does not. With "abc" and the cursor at 1, the tag stands
    // between "a" and "bc".
    TString after = EscapeMarkup(shown.Mid(int(mCursor)));
    TText::SetText(mActive ? before + "<cursor>" + after : before + after);
}

// Filters -----------------------------------------------------------------------

bool TTextEdit::AcceptEdit(int kind, uint8_t character)
{
    switch (kind) {
    case kEditInsert:
        // The length in bytes limits only fields of single bytes; CheckEdit has already counted
        // the characters of a UTF-8 field.
        if (mUtf8 || mText.Length() + 1 < mMaxLength)
            return true;
        NotifyRefused(character);
        return false;
    case kEditMove:
    case kEditPaste:
        return true;
    // Tab and Return end up here: refused, Tab moves the focus and Return is left unconsumed for
    // others.
    default:
        return false;
    }
}

// Tests what needs the full code point, the length in characters and the glyph, before AcceptEdit,
// which gets a single byte: anything from 128 up is passed as a space. In a UTF-8 field with a
// limit of 10, ten two-byte characters are full at 20 bytes.
bool TTextEdit::CheckEdit(int kind, uint32_t character)
{
    if (kind == kEditInsert) {
        bool full = mUtf8 && CharacterCount() >= mMaxLength;
        if (full || !GlyphAvailable(character)) {
            NotifyRefused(character);
            return false;
        }
    }
    return AcceptEdit(kind, uint8_t(character < 128 ? character : ' '));
}

// Only tells AcceptEdit of the refusal; the answer is ignored. AcceptEdit calls this itself when a
// field is full, and the separate kind kEditRefused keeps the two from calling each other for
// ever.
void TTextEdit::NotifyRefused(uint32_t character)
{
    AcceptEdit(kEditRefused, uint8_t(character < 128 ? character : ' '));
}

// Without the field's font no check is made; the default font may stand in.
bool TTextEdit::GlyphAvailable(uint32_t character) const
{
    TFontCache* cache = TFontCache::GetCurrent();
    TVecFont* font = cache && mLayout ? cache->GetFont(mLayout->GetFontName()) : nullptr;
    return !font || font->FindGlyph(character) >= 0 || HasGlyph(kDefaultFontFile, character);
}

int TTextEdit::CharacterCount() const
{
    return Utf8CharacterCount(mText);
}

// Typing ------------------------------------------------------------------------

// A character of the program's code page: its UTF-8 text.
bool TTextEdit::OnChar(uint8_t character)
{
    return OnCharText(TString::FromCodePoint(WideCharacter(character)));
}

bool TTextEdit::OnCharText(const TString& text)
{
    if (!mActive || text.IsEmpty())
        return false;
    // Signed, so that a byte from 128 up is negative and marks a multi-byte character: "é" begins
    // with 0xC3, which reads as -61.
    const int8_t first = int8_t(text.GetAt(0));
    const uint32_t codePoint = Utf8Decode(text.CStr());
    switch (first) {
    case '\b':
        return Backspace(codePoint);
    case '\t':
        if (CheckEdit(kEditTab, codePoint))
            return Changed();
        FocusNextField();
        return false;
    case '\r':
        return CheckEdit(kEditReturn, codePoint);
    default:
        break;
    }
    // Other control characters are not text and are left unconsumed.
    if (first >= 0 && first < 32)
        return false;
    if (first < 0 && !mPassword && !mUtf8) {
        // A field of single bytes refuses it visibly, as any refused key.
        NotifyRefused(codePoint);
        return false;
    }
    // An ignored character is consumed and leaves the text as it is, though the change message is
    // still posted.
    if (mIgnore.Find(text) >= 0)
        return Changed();
    return Insert(text, codePoint);
}

bool TTextEdit::Backspace(uint32_t character)
{
    if (mCursor == 0) {
        CheckEdit(kEditRefused, character);
        return false;
    }
    if (!AcceptEdit(kEditMove, '\b'))
        return false;
    // Goes back a whole character, not a byte: in "café" with the cursor at 5 the start is 3, and
    // both bytes of the "é" go.
    int start = Utf8PreviousStart(mText, int(mCursor));
    mText.Erase(start, int(mCursor) - start);
    mCursor = uint32_t(start);
    Refresh();
    return Changed();
}

bool TTextEdit::Insert(const TString& character, uint32_t codePoint)
{
    if (!CheckEdit(kEditInsert, codePoint))
        return false;
    mText = mText.Mid(0, int(mCursor)) + character + mText.Mid(int(mCursor));
    // Advances by bytes, so the cursor stands behind the new character even when that has several.
    mCursor += uint32_t(character.Length());
    Refresh();
    return Changed();
}

// Returns true so that key handlers can report the change and consume the key in one step.
bool TTextEdit::Changed()
{
    if (TWindowManager* manager = Manager())
        manager->PostMessage(new TMessage(kTextEditChanged, GetName()));
    return true;
}

void TTextEdit::FocusNextField()
{
    TWindowManager* manager = Manager();
    if (!mEditGroup || !manager)
        return;
    auto self = std::find(mEditGroup->begin(), mEditGroup->end(), this);
    if (self == mEditGroup->end())
        return;
    // The last field wraps round to the first, and a field alone in its group gets the focus
    // again.
    auto next = self + 1 == mEditGroup->end() ? mEditGroup->begin() : self + 1;
    manager->SetFocus(*next);
}

// Editing keys ------------------------------------------------------------------

bool TTextEdit::OnKeyDown(uint8_t key, int modifiers)
{
    JoinEditGroup();
    switch (key) {
    case kKeyLeft:
    case kKeyRight:
        return MoveCursor(key);
    case kKeyDelete:
        DeleteAtCursor();
        return true;
    default:
        break;
    }
    bool paste = (key == 'V' && (modifiers & kModCtrl)) || key == kKeyInsert;
    if (key >= 91 && !paste)
        return false;
    if (paste && CheckEdit(kEditPaste, 0) && Paste())
        return Changed();
    // Plain keys are consumed here although their text arrives through OnCharText, so they do not
    // go on to act as hot keys. With Ctrl, Alt or the extended modifier they are passed on, as is
    // Ctrl+V when nothing was pasted.
    return (modifiers & (kModCtrl | kModAlt | kModExtended)) == 0;
}

bool TTextEdit::MoveCursor(int key)
{
    bool left = key == kKeyLeft;
    // At either end the key is refused but still consumed, so an arrow key never leaves the field.
    if (left ? mCursor == 0 : mCursor >= uint32_t(mText.Length())) {
        NotifyRefused(uint32_t(key));
        return true;
    }
    if (AcceptEdit(kEditMove, uint8_t(key))) {
        // Both directions step by whole characters: to the right of "é" is two bytes further.
        mCursor = uint32_t(left ? Utf8PreviousStart(mText, int(mCursor))
                                : int(mCursor) + CharacterLengthAt(mText, int(mCursor)));
        Refresh();
    }
    return true;
}

void TTextEdit::DeleteAtCursor()
{
    if (mCursor >= uint32_t(mText.Length())) {
        NotifyRefused(kKeyDelete);
        return;
    }
    // The cursor keeps its offset, where the following character now begins.
    mText.Erase(int(mCursor), CharacterLengthAt(mText, int(mCursor)));
    Refresh();
}

bool TTextEdit::Paste()
{
    TPlatform* platform = TPlatform::GetInstance();
    TString pasted = platform ? platform->GetClipboardText() : TString();
    if (pasted.IsEmpty())
        return false;
    pasted = PastableCharacters(pasted);
    // A paste replaces the whole content. Emptying the field first means the insert check below
    // does not find it full.
    SetText(TString());
    if (!pasted.IsEmpty()) {
        // One check with a space stands for the whole paste; its result is not used, as
        // PastableCharacters has already filtered the text.
        CheckEdit(kEditInsert, ' ');
        SetText(pasted);
    }
    return true;
}

// The characters of the text that typing would take, in their order, up to
// the field's length: what typing refuses is left out first, so that as many
// characters arrive as fit.
TString TTextEdit::PastableCharacters(const TString& text) const
{
    TString kept;
    int count = 0;
    // Counts the characters kept, not those read: with a limit of 3, "a", a line break and "bcd"
    // give "abc".
    for (int i = 0; i < text.Length() && count < mMaxLength; i += CharacterLengthAt(text, i)) {
        const TString character = text.Mid(i, CharacterLengthAt(text, i));
        const uint8_t first = uint8_t(character.GetAt(0));
        if (first < 32 || mIgnore.Find(character) >= 0)
            continue;
        // The same rule as in OnCharText: a plain field of single bytes takes no multi-byte
        // characters, while password and UTF-8 fields do.
        if (first >= 128 && !mUtf8 && !mPassword)
            continue;
        if (!GlyphAvailable(Utf8Decode(character.CStr())))
            continue;
        kept += character;
        ++count;
    }
    return kept;
}

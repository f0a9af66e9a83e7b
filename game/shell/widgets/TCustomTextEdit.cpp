// The game's text field.
#include "shell/widgets/TCustomTextEdit.h"

#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowStyle.h"
#include "platform/sound/TSound.h"

namespace {

constexpr const char* kTypingSound = "audio/sfx/custom_logo/typing.ogg";
constexpr const char* kRefusedSound = "audio/sfx/custom_logo/refused.ogg";
constexpr int kEffectsGroup = 0;
constexpr uint8_t kBackspace = 8;

}  // namespace

TWindow* TCustomTextEdit::Create()
{
    return new TCustomTextEdit();
}

TCustomTextEdit::TCustomTextEdit()
{
    mTyping = TSound::Get(kTypingSound, true, kEffectsGroup);
    mRefused = TSound::Get(kRefusedSound, true, kEffectsGroup);
}

TCustomTextEdit::~TCustomTextEdit() = default;

void TCustomTextEdit::Init(TWindowStyle& style)
{
    // Stored inverted: without "clearinitial" the text counts as cleared already, so the first
    // click or edit leaves it alone.
    mInitialTextCleared = !style.GetBool("clearinitial", false);
    mEnableWindow = style.GetString("enablewindow", TString());
    TTextEdit::Init(style);
}

bool TCustomTextEdit::OnMouseUp(const TPoint& point)
{
    // The click that clears is consumed here and does not reach the text's own handler.
    if (!mInitialTextCleared) {
        ClearInitialText();
        return true;
    }
    return TText::OnMouseUp(point);
}

void TCustomTextEdit::ClearInitialText()
{
    mInitialTextCleared = true;
    SetText(TString());
}

bool TCustomTextEdit::AcceptEdit(int kind, uint8_t character)
{
    // Runs before the kind is looked at, so even a refused key clears the text. The length used
    // below then counts from the emptied field.
    if (!mInitialTextCleared)
        ClearInitialText();
    if (kind == kEditInsert) {
        if (!TTextEdit::AcceptEdit(kind, character))
            return false;
        PlayTyping();
        // Accepting comes before the text changes, hence the +1: the first character into an empty
        // field gives 0 + 1 and shows the window.
        UpdateEnableWindow(+1);
        return true;
    }
    if (kind == kEditRefused) {
        PlayRefused();
        return false;
    }
    if (!TTextEdit::AcceptEdit(kind, character))
        return false;
    // Backspace arrives as a move with character 8; other moves make no sound and leave the window
    // alone.
    if (kind == kEditMove && character == kBackspace) {
        PlayTyping();
        UpdateEnableWindow(-1);
    }
    return true;
}

void TCustomTextEdit::PlayTyping()
{
    if (mTyping)
        mTyping->Play(false);
}

void TCustomTextEdit::PlayRefused()
{
    if (mRefused)
        mRefused->Play(false);
}

void TCustomTextEdit::UpdateEnableWindow(int delta)
{
    if (mEnableWindow.IsEmpty())
        return;
    TModalWindow* modal = GetModal();
    TWindow* window = modal ? modal->FindChild(mEnableWindow, -1) : nullptr;
    if (!window)
        return;
    // Backspace on the last character gives 1 - 1 = 0 and hides the window; in an empty field the
    // result is -1, which hides it too.
    const int length = GetText().Length() + delta;
    window->SetFlags(length > 0 ? window->GetFlags() | kWindowVisible : window->GetFlags() & ~kWindowVisible);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
}

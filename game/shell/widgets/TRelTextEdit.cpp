// The logo editor's company-name field.
#include "shell/widgets/TRelTextEdit.h"

#include "core/base/TMessage.h"
#include "platform/sound/TSound.h"

namespace {

constexpr const char* kTypingSound = "assets/audio/sfx/custom_logo/typing.ogg";
constexpr int kEffectsGroup = 0;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kReturn = 13;

}  // namespace

TWindow* TRelTextEdit::Create()
{
    return new TRelTextEdit();
}

TRelTextEdit::TRelTextEdit()
{
    mTyping = TSound::Get(kTypingSound, false, kEffectsGroup);
}

TRelTextEdit::~TRelTextEdit()
{
    if (mTyping)
        mTyping->Stop();
}

bool TRelTextEdit::AcceptEdit(int kind, uint8_t character)
{
    const TString text = GetText();
    // Up to the full length, unlike the engine's field, which keeps one back.
    if (kind == kEditInsert && text.Length() < GetMaxLength()) {
        PlayTyping();
        Mirror(text + TString::Format("%c", char(character)));
        return true;
    }
    if (character == kBackspace) {
        PlayTyping();
        Mirror(text.IsEmpty() ? text : text.Mid(0, text.Length() - 1));
        return true;
    }
    if (character == kReturn && kind == kEditReturn) {
        PlayTyping();
        SendMessage(new TMessage(kGeneric, kEnterMessage));
    }
    return false;
}

void TRelTextEdit::PlayTyping()
{
    if (mTyping)
        mTyping->Play(false);
}

void TRelTextEdit::Mirror(const TString& name)
{
    if (!mOwner)
        return;
    mOwner->SetCompanyName(name);
    mOwner->RebuildTitle();
}

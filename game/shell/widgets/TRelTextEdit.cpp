// The logo editor's company-name field.
#include "shell/widgets/TRelTextEdit.h"

#include "core/base/TMessage.h"
#include "core/base/Utf8Text.h"
#include "platform/sound/TSound.h"

namespace {

constexpr const char* kTypingSound = "assets/audio/sfx/custom_logo/typing.ogg";
constexpr const char* kRefusedSound = "assets/audio/sfx/custom_logo/refused.ogg";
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
    mRefused = TSound::Get(kRefusedSound, false, kEffectsGroup);
    SetUtf8(true);
}

TRelTextEdit::~TRelTextEdit()
{
    for (const std::shared_ptr<TSound>& sound : {mTyping, mRefused})
        if (sound)
            sound->Stop();
}

bool TRelTextEdit::CheckEdit(int kind, uint32_t character)
{
    // Stored before the base check, so that the whole character is ready if AcceptEdit is called
    // from it.
    mChecked = character;
    return TTextEdit::CheckEdit(kind, character);
}

bool TRelTextEdit::AcceptEdit(int kind, uint8_t character)
{
    // This is the text before the edit, so the owner is given the result worked out in advance:
    // "Log" and a typed "o" mirror "Logo".
    const TString text = GetText();
    // Up to the full length, unlike the engine's field, which keeps one back.
    if (kind == kEditInsert && Utf8CharacterCount(text) < GetMaxLength()) {
        PlayTyping();
        Mirror(text + TString::FromCodePoint(mChecked));
        return true;
    }
    if (character == kBackspace) {
        PlayTyping();
        // Cuts a whole character, not a byte: "Zoé" is four bytes long and is cut at 2, leaving
        // "Zo".
        Mirror(text.Mid(0, Utf8PreviousStart(text, text.Length())));
        return true;
    }
    if (character == kReturn && kind == kEditReturn) {
        PlayTyping();
        // Return is only reported; the false below keeps it out of the text.
        SendMessage(new TMessage(kGeneric, kEnterMessage));
    } else if (kind == kEditRefused || kind == kEditInsert) {
        // An insert gets here when the field is full. Other kinds are refused without a sound.
        if (mRefused)
            mRefused->Play(false);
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
    // Without an owner the edit is still accepted, only not mirrored.
    if (!mOwner)
        return;
    mOwner->SetCompanyName(name);
    // Comes after the name is set, because the title is laid out from it.
    mOwner->RebuildTitle();
}

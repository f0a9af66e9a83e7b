// The field of digits.
#include "shell/widgets/TNumberEdit.h"

TWindow* TNumberEdit::Create()
{
    return new TNumberEdit();
}

bool TNumberEdit::AcceptEdit(int kind, uint8_t character)
{
    const bool accepted = TTextEdit::AcceptEdit(kind, character);
    // Only typed characters face the digit test, and they must pass the base check too: '-' is
    // refused.
    if (kind == kEditInsert)
        return accepted && character >= '0' && character <= '9';
    return accepted;
}

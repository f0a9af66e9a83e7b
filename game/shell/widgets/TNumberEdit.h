// TNumberEdit: a text field that takes only the digits 0 to 9 as typed
// characters (script type "NumberEdit"). Editing keys work as in any field,
// and a paste is taken as it is.
#pragma once

#include "core/windows/TTextEdit.h"

class TNumberEdit : public TTextEdit {
    VL_WINDOW_IDENTITY(TNumberEdit, TTextEdit)

public:
    bool AcceptEdit(int kind, uint8_t character) override;
};

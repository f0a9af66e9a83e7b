/*
 * Reaches the string table through the platform singleton on each call; without a platform or a
 * table the arguments go unused.
 */
#include "career/GameText.h"

#include "platform/app/TPlatform.h"
#include "platform/app/TStringTable.h"

TString GameText(const TString& label, const TString& arg1, const TString& arg2, const TString& arg3)
{
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    return strings ? strings->GetString(label, arg1, arg2, arg3) : label;
}

/*
 * Finds the string table through the platform at each call, so it keeps no pointer to either.
 */
#include "shell/GameStrings.h"

#include "platform/app/TPlatform.h"
#include "platform/app/TStringTable.h"

TString GameString(const TString& label, const TString& argument)
{
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    return strings ? strings->GetString(label, argument) : TString();
}

/*
 * Fetches a label's text from the running platform's string table, checking both for null so that
 * callers need no check.
 */
#include "state/GameText.h"

#include "platform/app/TPlatform.h"
#include "platform/app/TStringTable.h"

TString GameText(const TString& label, const TString& first, const TString& second, const TString& third)
{
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    return strings ? strings->GetString(label, first, second, third) : TString();
}

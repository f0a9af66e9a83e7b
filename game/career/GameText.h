// The string table's text of a label, with its "%1".."%3" filled; the label
// itself when no string table is loaded.
#pragma once

#include "core/base/TString.h"

TString GameText(const TString& label, const TString& arg1 = TString(), const TString& arg2 = TString(),
                 const TString& arg3 = TString());

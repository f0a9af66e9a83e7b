// The string table's text of a label with up to three arguments for "%1"
// to "%3"; "" while no platform runs (a missing label gives "#####").
#pragma once

#include "core/base/TString.h"

TString GameText(const TString& label, const TString& first = TString(), const TString& second = TString(),
                 const TString& third = TString());

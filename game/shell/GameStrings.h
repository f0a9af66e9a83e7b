// The game's texts by string-table label, for windows built in code.
#pragma once

#include "core/base/TString.h"

// The label's text with "%1" = the argument; "" without a string table.
TString GameString(const TString& label, const TString& argument = TString());

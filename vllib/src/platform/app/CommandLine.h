// The program's command line: one text, searched for switches anywhere in
// it (case-sensitive), with a value starting right after the switch text.
#pragma once

#include "core/base/TString.h"

#include <utility>
#include <vector>

// The arguments of main joined into one command line. An argument holding a
// blank is quoted after its first '=' (-wd="/a b"), or whole when it has none.
TString JoinCommandLine(int argc, const char* const* argv);

bool HasSwitch(const TString& commandLine, const char* name);
// The text after the first occurrence of the switch ("" when absent).
TString SwitchValue(const TString& commandLine, const char* name);
// The value after the switch up to the first blank ("-url=").
TString SwitchWord(const TString& commandLine, const char* name);

// "--cheat": the code begins one character after the switch (the separator
// is skipped) and ends before the next blank; empty when the command line
// ends at the switch.
TString CheatCode(const TString& commandLine);

// "-wd=": a folder in double quotes runs to the closing quote, else the
// folder ends at the first blank. False when there is no such switch.
bool WorkingFolderSwitch(const TString& commandLine, TString* folder);

// The key=value pairs after "options=", in order. A value ends at the next
// '&', else at the next blank; a blank where a key should start, or a key
// without '=', ends the list. Keys and values are taken as they are.
std::vector<std::pair<TString, TString>> ParseOptions(const TString& commandLine);

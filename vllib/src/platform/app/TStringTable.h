// TStringTable: the localised texts, by label, loaded from SpreadsheetML files
// (plain or ZXML). Each "<Row" holds a label cell and a text cell (the first
// two "<Data" cells); later files override earlier labels.
#pragma once

#include "core/base/TString.h"

#include <cstddef>
#include <map>
#include <vector>

class TStringTable {
public:
    // Empties the table, then loads the file.
    bool Load(const TString& path);
    // Adds the rows of one file; false only when it cannot be opened.
    bool LoadFile(const TString& path);

    // The label's text with its escapes expanded: "%%" gives "%", "%1".."%5"
    // insert the arguments (an argument "%NAME%" inserts that label's text),
    // "%NAME%" inserts a label's text unexpanded. A missing label, a bad
    // argument number or a missing inserted label gives "#####" and one log
    // line. With the "stringtest" setting on, every character but the blank
    // becomes "x".
    TString GetString(const TString& label, const TString& arg1 = TString(), const TString& arg2 = TString(),
                      const TString& arg3 = TString(), const TString& arg4 = TString(),
                      const TString& arg5 = TString()) const;

    // The labels that Flash movies may use: those beginning with "FLASH_",
    // else those of the form "flash<n>_<n>", in label order.
    void GetFlashStrings(std::vector<TString>* labels) const;

    bool Has(const TString& label) const { return mTexts.count(label) != 0; }
    size_t Count() const { return mTexts.size(); }

private:
    void AddRows(const char* text);
    bool Expand(const TString& label, const TString* args, TString* result) const;
    bool InsertArgumentNumber(const TString& digits, const TString* args, TString* result) const;
    bool InsertArgument(const TString& argument, TString* result) const;
    bool InsertLabel(const TString& label, TString* result) const;

    std::map<TString, TString> mTexts;
};

// The text shown for a label that is missing.
constexpr const char kMissingString[] = "#####";

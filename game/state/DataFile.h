// Reading the game's data files: an XML document (plain or ZXML) through the
// engine's file layer, its top-level element found by name, and its child
// elements walked in document order.
#pragma once

#include "core/base/TString.h"
#include "core/xml/TXmlNode.h"

#include <functional>

// A data file loaded whole; the top element is null when the file cannot be
// read or lacks it (one log line says which).
class TDataFile {
public:
    TDataFile(const TString& path, const TString& topElement);
    TDataFile(const TDataFile&) = delete;
    TDataFile& operator=(const TDataFile&) = delete;

    TXmlNode* GetTop() const { return mTop; }

private:
    TXmlNode mDocument;
    TXmlNode* mTop = nullptr;
};

// The reader keeps comments and declarations as nodes ("!--", "?xml"); they
// are not data.
bool IsDataElement(const TXmlNode& node);

// Calls visit on each data element below the node, in document order.
void ForEachDataElement(const TXmlNode* parent, const std::function<void(TXmlNode&)>& visit);

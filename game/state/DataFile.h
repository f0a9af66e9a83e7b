// Reading the game's data files: an XML document (plain or ZXML) through the
// engine's file layer, its top-level element found by name, and its child
// elements walked in document order.
#pragma once

#include "core/base/TString.h"
#include "core/xml/TXmlNode.h"

#include <functional>
#include <memory>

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

// A data file the game reads again and again (the world map at every load):
// the document read is kept and handed out again while the path still
// resolves to the same file on disk, unchanged (its identity, size and
// modification time). A file in an archive or in memory, or one that cannot
// be read, is read each time, as TDataFile does. The tree is shared: read only.
class TKeptDataFile {
public:
    TKeptDataFile(const TString& path, const TString& topElement);

    const TXmlNode* GetTop() const { return mTop; }

private:
    std::shared_ptr<const TXmlNode> mDocument;
    const TXmlNode* mTop = nullptr;
};

// The reader keeps comments and declarations as nodes ("!--", "?xml"); they
// are not data.
bool IsDataElement(const TXmlNode& node);

// Calls visit on each data element below the node, in document order.
void ForEachDataElement(const TXmlNode* parent, const std::function<void(TXmlNode&)>& visit);

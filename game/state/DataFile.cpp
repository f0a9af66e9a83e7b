#include "state/DataFile.h"

#include "core/base/DebugLog.h"

TDataFile::TDataFile(const TString& path, const TString& topElement)
{
    if (!mDocument.LoadFile(path)) {
        DebugLog("Game data file %s cannot be read", path.CStr());
        return;
    }
    mTop = mDocument.FindChild(topElement);
    if (!mTop)
        DebugLog("Game data file %s has no element <%s>", path.CStr(), topElement.CStr());
}

bool IsDataElement(const TXmlNode& node)
{
    char first = node.GetName().GetAt(0);
    return first != 0 && first != '!' && first != '?';
}

void ForEachDataElement(const TXmlNode* parent, const std::function<void(TXmlNode&)>& visit)
{
    if (!parent)
        return;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        TXmlNode* child = parent->ChildAt(i);
        if (IsDataElement(*child))
            visit(*child);
    }
}

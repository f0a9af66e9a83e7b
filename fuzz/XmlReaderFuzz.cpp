// Parses the input as XML or ZXML, writes the tree and parses that again.
#include "core/xml/TXmlNode.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TXmlNode document;
    document.ParseBuffer(reinterpret_cast<const char*>(data), size);
    for (size_t i = 0; i < document.ChildCount(); ++i) {
        TXmlNode* child = document.ChildAt(i);
        child->GetAttribute("name");
        child->FindChild("item");
        TXmlNode again;
        again.ParseString(child->ToString().CStr());
    }
    return 0;
}

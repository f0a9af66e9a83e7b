// Parses the input as XML or ZXML, writes each element and parses that
// again: what the writer wrote reads back as the same tree, so writing it
// again gives the same text.
#include "core/xml/TXmlNode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TXmlNode document;
    document.ParseBuffer(reinterpret_cast<const char*>(data), size);
    for (size_t i = 0; i < document.ChildCount(); ++i) {
        TXmlNode* child = document.ChildAt(i);
        child->GetAttribute("name");
        child->FindChild("item");
        // A name that began with a zero byte reads as none: no tag has it.
        if (child->GetName().IsEmpty())
            continue;
        const TString written = child->ToString();
        TXmlNode again;
        again.ParseString(written.CStr());
        if (again.ChildCount() != 1 || std::strcmp(again.ChildAt(0)->ToString().CStr(), written.CStr()) != 0)
            std::abort();
    }
    return 0;
}

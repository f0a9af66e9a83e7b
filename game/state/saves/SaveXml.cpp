/*
 * Edits and reads the children of one XML element, with numbers and flags held as decimal text.
 * The writers need a real parent, while the readers pass a null node down the chain, so lookups
 * can be nested without checks between them.
 */
#include "state/saves/SaveXml.h"

#include "core/xml/TXmlNode.h"
#include "state/DataFile.h"

#include <cstdio>
#include <cstring>

void RemoveSections(TXmlNode* parent, const char* name)
{
    // The search starts afresh after each removal, so no pointer to a removed child is used again.
    while (TXmlNode* child = parent->FindChild(name))
        parent->RemoveChild(child);
}

TXmlNode* ReplaceSection(TXmlNode* parent, const char* name)
{
    TXmlNode* first = parent->FindChildAlone(name);
    if (!first)
        return parent->AddChild(name);
    first->ClearContent();
    return first;
}

namespace {

// The decimal text of a number, without making a string of it.
struct TNumberText {
    // The longest int, "-2147483648", takes 12 bytes with its zero and fits.
    explicit TNumberText(int value) { std::snprintf(text, sizeof text, "%d", value); }
    char text[16];
};

}  // namespace

void SetSection(TXmlNode* parent, const char* name, int value)
{
    // A section that already holds that number keeps its string.
    const TNumberText number(value);
    const TXmlNode* first = parent->FindChild(name);
    // Taken before ReplaceSection empties the element, or there would be nothing left to compare.
    const TString old = first ? first->GetText() : TString();
    // The comparison is by text, so an old "007" is rewritten as "7".
    ReplaceSection(parent, name)->SetText(std::strcmp(old.CStr(), number.text) == 0 ? old : TString(number.text));
}

TXmlNode* AddText(TXmlNode* parent, const char* name, const TString& text)
{
    return parent->AddTextChild(name, text);
}

TXmlNode* AddInt(TXmlNode* parent, const char* name, int value)
{
    // The temporary buffer lives until the call returns.
    return parent->AddTextChild(name, TNumberText(value).text);
}

TXmlNode* AddFlag(TXmlNode* parent, const char* name, bool flag)
{
    return parent->AddTextChild(name, flag ? "1" : "0");
}

TXmlNode* Child(const TXmlNode* node, const char* name)
{
    return node ? node->FindChild(name) : nullptr;
}

TString ChildText(const TXmlNode* node, const char* name)
{
    TXmlNode* child = Child(node, name);
    return child ? child->GetText() : TString();
}

int ChildInt(const TXmlNode* node, const char* name)
{
    return ChildText(node, name).ToInt();
}

void ForEachEntry(const TXmlNode* node, const std::function<void(TXmlNode&)>& visit)
{
    ForEachDataElement(node, visit);
}

int CountEntries(const TXmlNode* node)
{
    int count = 0;
    ForEachDataElement(node, [&](TXmlNode&) { ++count; });
    return count;
}

bool IsWritableName(const TString& name)
{
    const char* text = name.CStr();
    if (!*text || *text == '!')
        return false;
    for (const char* p = text; *p; ++p) {
        auto byte = static_cast<unsigned char>(*p);
        // Unsigned bytes keep values from 0x80 up out of the control range, so accented letters
        // pass.
        if (byte <= ' ' || byte == 0x7F || std::strchr("<>=\"/?", byte))
            return false;
    }
    return true;
}

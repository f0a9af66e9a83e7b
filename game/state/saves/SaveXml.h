// The small pieces the saved game's writers and readers share: sections
// replaced in a branch, values written as element text, values read with
// missing elements taken as empty or 0, and the test of names that become
// element or attribute names.
#pragma once

#include "core/base/TString.h"

#include <functional>

class TXmlNode;

// Removes every child of that name (a hand-edited document may repeat one).
void RemoveSections(TXmlNode* parent, const char* name);
// The first child of that name emptied in its place (later ones removed),
// or a new one at the end: a document keeps its order from save to save.
TXmlNode* ReplaceSection(TXmlNode* parent, const char* name);
// A section holding one number, replaced in its place.
void SetSection(TXmlNode* parent, const char* name, int value);
TXmlNode* AddText(TXmlNode* parent, const char* name, const TString& text);
TXmlNode* AddInt(TXmlNode* parent, const char* name, int value);
TXmlNode* AddFlag(TXmlNode* parent, const char* name, bool flag);

// The text of the first child of that name; "" for a null node or child.
TString ChildText(const TXmlNode* node, const char* name);
// The child's text as a decimal integer; 0 when it is missing.
int ChildInt(const TXmlNode* node, const char* name);
// The first child of that name, null for a null node.
TXmlNode* Child(const TXmlNode* node, const char* name);
// The data elements below the node in document order, whatever their names
// (comments and declarations are no data); nothing for a null node.
void ForEachEntry(const TXmlNode* node, const std::function<void(TXmlNode&)>& visit);
int CountEntries(const TXmlNode* node);

// Whether the name reads back as the same element or attribute name once
// written: not empty, no blanks or control characters, none of < > = " / ?
// and no leading "!" (which would make a comment or a declaration).
bool IsWritableName(const TString& name);

// TXmlNode: one element of the engine's XML dialect (the document is an
// unnamed node), read by a forgiving word-driven parser and written back as
// indented text. The dialect is the format of the game's data files and
// saved games; it is not a conforming XML processor:
// - text is split into words; an element's text is its words joined by
//   single blanks, a quoted word keeps its blanks and loses its quotes;
// - declarations, document types and comments become elements named
//   "?xml", "!DOCTYPE" or "!--...";
// - "&#<decimal>;" denotes one byte;
// - closing tags are not matched against the open element.
#pragma once

#include "core/files/TGetChar.h"
#include "core/base/TString.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct TXmlSource;

struct TXmlAttribute {
    TString name;
    TString value;
    bool quoted = false;
};

class TXmlNode {
public:
    TXmlNode() = default;  // the document node
    explicit TXmlNode(const TString& name) : mName(name) {}
    virtual ~TXmlNode() = default;
    TXmlNode(const TXmlNode&) = delete;
    TXmlNode& operator=(const TXmlNode&) = delete;

    // Parser hooks.
    virtual TXmlNode* NewChild(const TString& name);
    virtual void EndElement(const char* tag) {}
    // Adds character data; a blank separates it from text already there.
    virtual void AppendText(const char* text, int length);
    virtual void AddAttribute(const TString& name, const TString& value, bool quoted);

    // The tree.
    const TString& GetName() const { return mName; }
    TString GetText() const { return mText; }
    int GetTextLength() const { return mTextLength; }
    void SetText(const TString& text);
    bool HasChildren() const { return !mChildren.empty(); }
    size_t ChildCount() const { return mChildren.size(); }
    TXmlNode* ChildAt(size_t index) const { return mChildren[index].get(); }
    // The first child of exactly that name (case matters), or null.
    TXmlNode* FindChild(const char* name) const;
    TXmlNode* FindChild(const TString& name) const { return FindChild(name.CStr()); }
    // The first child of that name, every later one of that name removed
    // (a document edited by hand may repeat one); null without one.
    TXmlNode* FindChildAlone(const char* name);
    TString GetChildText(const char* name) const;
    TString GetChildText(const TString& name) const { return GetChildText(name.CStr()); }
    void FirstChild() { mChildCursor = 0; }
    bool NextChild(TString* name, TXmlNode** node);
    TXmlNode* AddChild(const char* name);
    // A child of that name holding that text, at the end (AddChild and
    // SetText in one).
    TXmlNode* AddTextChild(const char* name, const TString& text);
    TXmlNode* AddTextChild(const char* name, const char* text);
    // Unlinks and deletes the child.
    void RemoveChild(TXmlNode* child);
    // Removes the children, the attributes and the text; the name and the
    // place among its siblings stay. The children removed are kept aside:
    // the next ones added in the same order and of the same names are made
    // of them (a section written again at each save), so that their strings
    // and memory are not made anew.
    void ClearContent();

    // The value of the first attribute of that exact name ("" when absent);
    // quoted receives its quoted flag when it exists.
    TString GetAttribute(const char* name, bool* quoted = nullptr) const;
    TString GetAttribute(const TString& name, bool* quoted = nullptr) const { return GetAttribute(name.CStr(), quoted); }
    void FirstAttribute() { mAttributeCursor = 0; }
    bool NextAttribute(TString* name, TString* value);
    // Replaces the first attribute of that name or appends one; quoted.
    void SetAttribute(const TString& name, const TString& value);
    const std::vector<TXmlAttribute>& Attributes() const { return mAttributes; }

    // Reading appends to the tree. False when the file does not open or a
    // ZXML file does not inflate.
    bool LoadFile(const TString& path);
    // A NUL-terminated text; a text beginning with "ZXML" is a ZXML block,
    // which must be complete (the header's packed size is taken as its length).
    void ParseString(const char* text);
    // Plain XML or a ZXML block of known length.
    bool ParseBuffer(const char* data, size_t length);
    // Inflates a ZXML block of length bytes and parses its text; false (and
    // a log line) when the block is damaged, cut short or too large.
    bool ParseZxml(const void* block, size_t length);
    // The element loop over a byte source.
    void Parse(TGetChar& source);

    // Writing: this node and everything below it as indented text. Texts
    // and attribute values read back byte for byte (a text with blanks at
    // its ends or two in a row is written as one quoted word).
    TString ToString();
    // Appends the node's lines, indented by depth blanks, to out.
    void Write(std::string* out, int depth) const;

    // Reads one tag after its "<", creating the element through NewChild.
    // Returns the element whose content follows, or null for a closing,
    // self-closing or special tag (closing tags set *closing).
    TXmlNode* ParseTag(TXmlSource& source, bool* closing);

private:
    // The element loop over bytes in memory.
    void ParseText(const char* text, size_t length);
    // The next child kept aside by ClearContent when it has that name,
    // emptied but for its text, linked at the end; null otherwise.
    TXmlNode* TakeBackChild(const char* name);
    // The next former child of that name taken back, or a new one.
    TXmlNode* ChildToFill(const char* name);

    TString mName;
    TString mText;
    int mTextLength = 0;
    int mSizeHint = 4096;  // what ToString reserves
    std::vector<std::unique_ptr<TXmlNode>> mChildren;
    std::vector<TXmlAttribute> mAttributes;
    // Children removed by the last ClearContent, taken back in order.
    std::vector<std::unique_ptr<TXmlNode>> mFormerChildren;
    size_t mFormerNext = 0;
    size_t mChildCursor = 0;
    size_t mAttributeCursor = 0;
};

// The XML tree, its word-driven parser, its writer and ZXML input.
#include "core/xml/TXmlNode.h"

#include "core/base/DebugLog.h"
#include "core/xml/XmlEscape.h"
#include "core/xml/XmlToken.h"
#include "core/xml/Zxml.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// Nesting deeper than any data file needs: elements below it are left out,
// with all they hold, so that recursion stays bounded. What follows them is
// read, and nothing the reader keeps is nested too deep to be read again.
constexpr int kMaxXmlDepth = 1000;

// The bytes a ZXML file may need: header and the packed form of the largest
// text accepted (zlib's bound stays well below a 1/256 overhead).
constexpr size_t kMaxZxmlFileRead = kZxmlHeaderSize + kZxmlMaxTextSize + (kZxmlMaxTextSize >> 8) + 1024;

// Text is read back as words joined by single blanks, and "=" is a word of
// its own, so a text that would not come back the same (blanks at either
// end or two in a row, an "=") is written as one quoted word, which keeps
// every byte. Its own double quotes are escaped, so the quotes added here
// are the only ones the reader sees.
void AppendWrittenText(std::string* out, const char* text, int length)
{
    const char* const end = text + length;
    bool quote = text[0] == ' ' || end[-1] == ' ' || std::memchr(text, '=', size_t(length)) != nullptr;
    for (const char* blank = text; !quote && (blank = static_cast<const char*>(std::memchr(blank, ' ', size_t(end - blank))));)
        quote = ++blank < end && *blank == ' ';
    if (quote)
        out->push_back('"');
    AppendXmlEscaped(out, text, size_t(length));
    if (quote)
        out->push_back('"');
}

bool IsSpecialTag(const char* name)
{
    if (name[0] != '?' && name[0] != '!')
        return false;
    return std::strcmp(name, "?xml") == 0 || std::strcmp(name, "!DOCTYPE") == 0 || std::strncmp(name, "!--", 3) == 0;
}

bool SameName(const TString& name, const char* other)
{
    if (!other)
        other = "";  // as a TString made of a null pointer
    const char* text = name.CStr();
    return text[0] == other[0] && std::strcmp(text, other) == 0;
}

// Names are single words: besides the escapes of text, the bytes that would
// end a word or make it a closing or self-closing tag ("/") are written as
// references, which the reader turns back into the same bytes. The marker
// of a comment or declaration stays as it is, so that it reads as one again.
void AppendName(std::string* out, const char* raw, bool special)
{
    const size_t length = std::strlen(raw);
    size_t at = !special ? 0 : std::strncmp(raw, "!--", 3) == 0 ? 3 : length;
    out->append(raw, at);
    while (at < length) {
        const size_t run = std::strcspn(raw + at, " =/");
        AppendXmlEscaped(out, raw + at, run);
        at += run;
        if (at < length)
            AppendXmlReference(out, static_cast<unsigned char>(raw[at++]));
    }
}

// An unquoted value is one word: one that would not read back as that word
// (empty, with a blank or "=", or ending in the "/" of a self-closing tag)
// is written quoted.
bool NeedsQuotes(const TString& value)
{
    const char* text = value.CStr();
    const size_t length = std::strlen(text);
    return length == 0 || std::strpbrk(text, " =") != nullptr || text[length - 1] == '/';
}

// The bytes as a string, shared with the last one of the same bytes kept
// in that table.
template <size_t kSize>
TString Kept(TString (&table)[kSize], const char* bytes, size_t length)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < length; ++i)
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 16777619u;
    TString& kept = table[hash % kSize];
    if (kept.RefCount() == 0 || std::strncmp(kept.CStr(), bytes, length) != 0 || kept.CStr()[length] != 0)
        kept = TString(bytes, unsigned(length));
    return kept;
}

TString KeptName(TXmlSource& source, const std::string& name)
{
    // Up to its first zero byte, as a string made of the name would be.
    return Kept(source.names, name.c_str(), std::strlen(name.c_str()));
}

// Texts up to this length are shared like names; longer ones are seldom
// repeated.
constexpr size_t kKeptTextLength = 24;

// The element loop: words of character data and tags until the input ends
// or a closing tag ends the node.
void ParseContent(TXmlNode* node, TXmlSource& source, int depth, bool* warned);

}  // namespace

// ---- tree ------------------------------------------------------------------

TXmlNode* TXmlNode::NewChild(const TString& name)
{
    // Room for a few at once: most elements that have children have
    // several.
    if (mChildren.empty())
        mChildren.reserve(4);
    mChildren.push_back(std::make_unique<TXmlNode>(name));
    return mChildren.back().get();
}

TXmlNode* TXmlNode::TakeBackChild(const char* name)
{
    if (mFormerNext >= mFormerChildren.size() || !SameName(mFormerChildren[mFormerNext]->mName, name))
        return nullptr;
    std::unique_ptr<TXmlNode>& former = mFormerChildren[mFormerNext++];
    const TString text = former->mText;
    const int textLength = former->mTextLength;
    former->ClearContent();
    former->mText = text;
    former->mTextLength = textLength;
    if (mChildren.empty())
        mChildren.reserve(4);
    mChildren.push_back(std::move(former));
    return mChildren.back().get();
}

TXmlNode* TXmlNode::ChildToFill(const char* name)
{
    TXmlNode* child = TakeBackChild(name);
    return child ? child : NewChild(name);
}

TXmlNode* TXmlNode::AddChild(const char* name)
{
    TXmlNode* child = ChildToFill(name);
    child->mText = TString();
    child->mTextLength = 0;
    return child;
}

TXmlNode* TXmlNode::AddTextChild(const char* name, const TString& text)
{
    TXmlNode* child = ChildToFill(name);
    child->SetText(text);
    return child;
}

TXmlNode* TXmlNode::AddTextChild(const char* name, const char* text)
{
    TXmlNode* child = ChildToFill(name);
    // The text it had is kept when it is the same.
    const size_t length = std::strlen(text);
    if (size_t(child->mTextLength) != length || std::strcmp(child->mText.CStr(), text) != 0)
        child->SetText(text);
    return child;
}

void TXmlNode::AppendText(const char* text, int length)
{
    // A byte 0 (from "&#0;") ends the text: the engine's strings stop there.
    length = int(strnlen(text, size_t(std::max(length, 0))));
    if (mTextLength > 0)
        mTextLength = mText.WriteAt(mTextLength, " ", 1, true);
    mTextLength = mText.WriteAt(mTextLength, text, length, true);
}

void TXmlNode::AddAttribute(const TString& name, const TString& value, bool quoted)
{
    mAttributes.push_back({name, value, quoted});
}

void TXmlNode::SetText(const TString& text)
{
    mText = text;
    mTextLength = text.Length();
}

TXmlNode* TXmlNode::FindChild(const char* name) const
{
    for (const auto& child : mChildren)
        if (SameName(child->mName, name))
            return child.get();
    return nullptr;
}

TXmlNode* TXmlNode::FindChildAlone(const char* name)
{
    size_t at = 0;
    while (at < mChildren.size() && !SameName(mChildren[at]->mName, name))
        ++at;
    if (at == mChildren.size())
        return nullptr;
    // One pass: the others move up over the ones removed, and the child
    // cursor with them.
    const size_t cursor = mChildCursor;
    size_t kept = at + 1;
    for (size_t i = at + 1; i < mChildren.size(); ++i) {
        if (SameName(mChildren[i]->mName, name)) {
            if (i < cursor)
                --mChildCursor;
            mChildren[i].reset();
        } else {
            if (kept != i)
                mChildren[kept] = std::move(mChildren[i]);
            ++kept;
        }
    }
    mChildren.resize(kept);
    return mChildren[at].get();
}

TString TXmlNode::GetChildText(const char* name) const
{
    TXmlNode* child = FindChild(name);
    return child ? child->GetText() : TString();
}

bool TXmlNode::NextChild(TString* name, TXmlNode** node)
{
    if (mChildCursor >= mChildren.size())
        return false;
    TXmlNode* child = mChildren[mChildCursor++].get();
    if (name)
        *name = child->mName;
    if (node)
        *node = child;
    return true;
}

void TXmlNode::RemoveChild(TXmlNode* child)
{
    for (size_t i = mChildren.size(); i-- > 0;) {
        if (mChildren[i].get() != child)
            continue;
        if (i < mChildCursor)
            --mChildCursor;
        mChildren.erase(mChildren.begin() + long(i));
    }
}

void TXmlNode::ClearContent()
{
    // Those not taken back since the last clearing go.
    mFormerChildren.clear();
    mFormerChildren.swap(mChildren);
    mFormerNext = 0;
    mAttributes.clear();
    mText = TString();
    mTextLength = 0;
    mChildCursor = 0;
    mAttributeCursor = 0;
}

TString TXmlNode::GetAttribute(const char* name, bool* quoted) const
{
    for (const TXmlAttribute& attribute : mAttributes) {
        if (!SameName(attribute.name, name))
            continue;
        if (quoted)
            *quoted = attribute.quoted;
        return attribute.value;
    }
    return TString();
}

bool TXmlNode::NextAttribute(TString* name, TString* value)
{
    if (mAttributeCursor >= mAttributes.size())
        return false;
    const TXmlAttribute& attribute = mAttributes[mAttributeCursor++];
    if (name)
        *name = attribute.name;
    if (value)
        *value = attribute.value;
    return true;
}

void TXmlNode::SetAttribute(const TString& name, const TString& value)
{
    for (TXmlAttribute& attribute : mAttributes) {
        if (SameName(attribute.name, name.CStr())) {
            attribute.value = value;
            attribute.quoted = true;
            return;
        }
    }
    mAttributes.push_back({name, value, true});
}

// ---- reading ---------------------------------------------------------------

namespace {

// Reads past the rest of an element whose start tag was read, without
// keeping or recursing into what it holds.
void SkipElement(TXmlSource& source)
{
    TXmlNode scratch;
    TXmlToken& word = source.word;
    for (long open = 1; open > 0;) {
        XmlReadToken(source, &word);
        if (word.text.empty())
            return;
        if (!word.StartsWith('<'))
            continue;
        bool closing = false;
        if (scratch.ParseTag(source, &closing))
            ++open;
        if (closing)
            --open;
        scratch.ClearContent();
    }
}

void ParseContent(TXmlNode* node, TXmlSource& source, int depth, bool* warned)
{
    TXmlToken& word = source.word;
    for (;;) {
        XmlReadToken(source, &word);
        if (word.text.empty())
            return;
        if (!word.StartsWith('<')) {
            // A short first word shares its string with the same texts read
            // before (as AppendText would, up to a zero byte).
            const size_t length = strnlen(word.text.data(), word.text.size());
            if (node->GetTextLength() == 0 && length > 0 && length <= kKeptTextLength)
                node->SetText(Kept(source.texts, word.text.data(), length));
            else
                node->AppendText(word.text.data(), int(word.text.size()));
            continue;
        }
        bool closing = false;
        const size_t children = node->ChildCount();
        TXmlNode* element = node->ParseTag(source, &closing);
        if (depth >= kMaxXmlDepth && node->ChildCount() > children) {
            // Self-closing and special tags as well: the writer might not
            // give them back in the same form.
            if (!*warned)
                DebugLog("XML nested deeper than %d elements; the deeper elements are left out", kMaxXmlDepth);
            *warned = true;
            node->RemoveChild(node->ChildAt(children));
            if (element)
                SkipElement(source);
        } else if (element) {
            ParseContent(element, source, depth + 1, warned);
        }
        if (closing)
            return;
    }
}

}  // namespace

TXmlNode* TXmlNode::ParseTag(TXmlSource& source, bool* closing)
{
    enum { kName, kAttributes, kValue } state = kName;
    TXmlNode* element = nullptr;
    bool special = false;
    bool endsTag = false;  // the last attribute-state word began with "/" or "?"
    TString attributeName;
    TXmlToken& word = source.word;
    for (;;) {
        XmlReadToken(source, &word);
        if (word.text.empty() && !(word.quoted && state == kValue))
            return nullptr;
        if (word.StartsWith('>')) {
            if (!endsTag && !special)
                return element;
            EndElement(word.text.c_str());
            return nullptr;
        }
        switch (state) {
        case kName:
            if (word.StartsWith('/')) {
                *closing = true;
                EndElement(word.text.c_str());
            } else {
                element = NewChild(KeptName(source, word.text));
                special = IsSpecialTag(word.text.c_str());
            }
            state = kAttributes;
            break;
        case kAttributes:
            endsTag = word.StartsWith('/') || word.StartsWith('?');
            if (word.StartsWith('='))
                state = kValue;
            else
                attributeName = KeptName(source, word.text);
            break;
        case kValue:
            if (element)
                element->AddAttribute(attributeName, word.text.c_str(), word.quoted);
            state = kAttributes;
            break;
        }
    }
}

void TXmlNode::Parse(TGetChar& source)
{
    std::vector<char> bytes;
    for (int byte; (byte = source.Get()) >= 0;)
        bytes.push_back(char(byte));
    ParseText(bytes.data(), bytes.size());
}

void TXmlNode::ParseText(const char* text, size_t length)
{
    TXmlSource source(text, length);
    bool warned = false;
    ParseContent(this, source, 0, &warned);
}

// The whole file is read first: the reader goes over it in memory. A ZXML
// file is read no further than the largest block accepted.
bool TXmlNode::LoadFile(const TString& path)
{
    TFile file;
    if (!file.Open(path, kFileReadBinary))
        return false;
    std::vector<char> bytes(size_t(std::clamp(file.Length(), 0L, long(kMaxZxmlFileRead))));
    size_t size = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (size >= kMaxZxmlFileRead && IsZxml(bytes.data(), size))
                break;
            bytes.resize(std::max<size_t>(size * 2, 4096));
        }
        const long got = file.Read(bytes.data() + size, long(bytes.size() - size));
        if (got <= 0)
            break;
        size += size_t(got);
    }
    if (IsZxml(bytes.data(), size))
        return ParseZxml(bytes.data(), std::min(size, kMaxZxmlFileRead));
    ParseText(bytes.data(), size);
    return true;
}

void TXmlNode::ParseString(const char* text)
{
    if (std::strncmp(text, "ZXML", 4) == 0)
        ParseZxml(text, ZxmlBlockSize(text, kZxmlHeaderSize));
    else
        ParseBuffer(text, std::strlen(text));
}

bool TXmlNode::ParseBuffer(const char* data, size_t length)
{
    if (IsZxml(data, length))
        return ParseZxml(data, length);
    ParseText(data, length);
    return true;
}

bool TXmlNode::ParseZxml(const void* block, size_t length)
{
    std::vector<char> text;
    if (!InflateZxml(block, length, &text))
        return false;
    ParseText(text.data(), text.size());
    return true;
}

// ---- writing ---------------------------------------------------------------

TString TXmlNode::ToString()
{
    std::string text;
    text.reserve(size_t(mSizeHint));
    Write(&text, 0);
    if (text.size() > size_t(mSizeHint))
        mSizeHint = int(text.size()) + 1;
    return TString(text.data(), unsigned(text.size()));
}

void TXmlNode::Write(std::string* out, int depth) const
{
    const char* rawName = mName.CStr();
    const bool special = IsSpecialTag(rawName);
    out->append(size_t(depth), ' ');
    out->push_back('<');
    // The closing tag repeats the name as written here.
    const size_t nameAt = out->size();
    AppendName(out, rawName, special);
    const size_t nameLength = out->size() - nameAt;
    for (const TXmlAttribute& attribute : mAttributes) {
        // A name that began with a zero byte reads as none; it could not be
        // read back as the same attribute.
        const char* attributeName = attribute.name.CStr();
        if (!attributeName[0])
            continue;
        out->push_back('\n');
        out->append(size_t(depth) + 4, ' ');
        AppendName(out, attributeName, false);
        out->push_back('=');
        const bool quote = attribute.quoted || NeedsQuotes(attribute.value);
        if (quote)
            out->push_back('"');
        AppendXmlEscaped(out, attribute.value.CStr(), std::strlen(attribute.value.CStr()));
        if (quote)
            out->push_back('"');
    }
    out->append(">\n");
    // A comment or declaration is read as a tag without content or closing
    // tag; one written would close its parent when read again.
    if (special)
        return;
    if (mTextLength > 0) {
        out->append(size_t(depth), ' ');
        AppendWrittenText(out, mText.CStr(), mTextLength);
        out->push_back('\n');
    }
    for (const auto& child : mChildren)
        if (child->mName.CStr()[0])
            child->Write(out, depth + 4);
    out->append(size_t(depth), ' ');
    out->append("</");
    out->append(*out, nameAt, nameLength);
    out->append(">\n");
}

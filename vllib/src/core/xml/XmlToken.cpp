// Splitting XML text into the dialect's words.
#include "core/xml/XmlToken.h"

#include "core/xml/XmlEscape.h"

namespace {

bool IsXmlSpace(int byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r';
}

bool EndsUnquotedWord(int byte)
{
    return IsXmlSpace(byte) || byte == '<' || byte == '>' || byte == '=';
}

void ReadQuoted(TGetChar& source, std::string* text)
{
    char bytes[4];
    int length = 0;
    for (int lead; (lead = source.GetUtf8(bytes, &length)) >= 0 && lead != '"';)
        text->append(bytes, size_t(length));
}

void ReadUnquoted(TGetChar& source, std::string* text)
{
    char bytes[4];
    int length = 0;
    for (int lead; (lead = source.GetUtf8(bytes, &length)) >= 0;) {
        if (!EndsUnquotedWord(lead)) {
            text->append(bytes, size_t(length));
            continue;
        }
        source.UngetBytes(bytes, length);
        if (lead == '>' && text->size() > 1 && text->back() == '/') {
            source.Unget('/');
            text->pop_back();
        }
        return;
    }
}

}  // namespace

void XmlReadToken(TGetChar& source, TXmlToken* token)
{
    token->text.clear();
    token->quoted = false;
    token->escaped = false;
    char bytes[4];
    int length = 0;
    int lead;
    do {
        lead = source.GetUtf8(bytes, &length);
    } while (lead >= 0 && IsXmlSpace(lead));
    if (lead < 0)
        return;
    if (lead == '<' || lead == '>' || lead == '=') {
        token->text.assign(bytes, size_t(length));
        return;
    }
    if (lead == '"') {
        token->quoted = true;
        ReadQuoted(source, &token->text);
    } else {
        token->text.assign(bytes, size_t(length));
        ReadUnquoted(source, &token->text);
    }
    int size = int(token->text.size());
    XmlUnescape(token->text.data(), &size, &token->escaped);
    token->text.resize(size_t(size));
}

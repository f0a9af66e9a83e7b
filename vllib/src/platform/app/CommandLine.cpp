// Switch search and the parsing of switch values.
#include "platform/app/CommandLine.h"

#include <cstring>

namespace {

// Treats the command line as one text and finds switches by plain substring search.
// JoinCommandLine builds that text from main's arguments and quotes those with blanks. SwitchValue
// returns what follows a switch, and SwitchWord, WorkingFolderSwitch and ParseOptions cut that
// down at a blank, a quote or an ampersand.
bool HasBlank(const char* text)
{
    return std::strchr(text, ' ') != nullptr;
}

TString QuotedArgument(const char* argument)
{
    const char* equals = std::strchr(argument, '=');
    if (!equals)
        return TString("\"") + argument + "\"";
    // The quote goes after the equals sign because WorkingFolderSwitch expects it as the first
    // character of the value.
    TString quoted(argument, unsigned(equals - argument + 1));
    return quoted + "\"" + (equals + 1) + "\"";
}

// The text up to (not including) the first occurrence of the character; the
// whole text when it does not occur.
TString UpTo(const TString& text, char stop)
{
    int end = text.FindChar(stop);
    return end < 0 ? text : text.Mid(0, end);
}

}  // namespace

TString JoinCommandLine(int argc, const char* const* argv)
{
    TString line;
    // Starts at 1 to leave out the program's own name.
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += HasBlank(argv[i]) ? QuotedArgument(argv[i]) : TString(argv[i]);
    }
    return line;
}

bool HasSwitch(const TString& commandLine, const char* name)
{
    return commandLine.Find(name) >= 0;
}

TString SwitchValue(const TString& commandLine, const char* name)
{
    int at = commandLine.Find(name);
    return at < 0 ? TString() : commandLine.Mid(at + int(std::strlen(name)));
}

TString SwitchWord(const TString& commandLine, const char* name)
{
    return UpTo(SwitchValue(commandLine, name), ' ');
}

TString CheatCode(const TString& commandLine)
{
    int at = commandLine.Find("--cheat");
    if (at < 0)
        return TString();
    // In "--cheat=abc" the switch takes seven characters and the separator one, so the code starts
    // at index 8.
    int start = at + int(std::strlen("--cheat")) + 1;
    if (start >= commandLine.Length())
        return TString();
    return UpTo(commandLine.Mid(start), ' ');
}

bool WorkingFolderSwitch(const TString& commandLine, TString* folder)
{
    if (!HasSwitch(commandLine, "-wd="))
        return false;
    TString value = SwitchValue(commandLine, "-wd=");
    if (value.GetAt(0) == '"')
        *folder = UpTo(value.Mid(1), '"');
    else
        *folder = UpTo(value, ' ');
    return true;
}

std::vector<std::pair<TString, TString>> ParseOptions(const TString& commandLine)
{
    std::vector<std::pair<TString, TString>> pairs;
    if (!HasSwitch(commandLine, "options="))
        return pairs;
    TString rest = SwitchValue(commandLine, "options=");
    // For "a=1&b=2 x" the first pass stores a with 1 and leaves "b=2 x". The second finds no
    // ampersand, ends at the blank, stores b with 2 and leaves "x", which has no equals sign and
    // ends the loop.
    while (!rest.IsEmpty() && rest.GetAt(0) != ' ') {
        int equals = rest.FindChar('=');
        if (equals < 0)
            break;
        TString key = rest.Mid(0, equals);
        rest = rest.Mid(equals + 1);
        int end = rest.FindChar('&');
        if (end < 0)
            end = rest.FindChar(' ');
        pairs.emplace_back(key, end < 0 ? rest : rest.Mid(0, end));
        rest = end < 0 ? TString() : rest.Mid(end + 1);
    }
    return pairs;
}

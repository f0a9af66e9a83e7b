// The help book's table of pages.
#include "shell/HelpPages.h"

#include "core/windows/TWindowManager.h"
#include "state/DataFile.h"

#include <map>
#include <vector>

namespace {

struct HelpBook {
    std::vector<TString> pages;
    std::map<TString, int> index;
    int count = 0;
    int current = 0;
};

HelpBook& Book()
{
    static HelpBook book;
    return book;
}

// The page an unknown key shows: the first page is the book's cover.
constexpr int kFallbackPage = 1;

}  // namespace

void LoadHelpPages(const TString& file)
{
    HelpBook& book = Book();
    TDataFile data(file, "data");
    int read = 0;
    ForEachDataElement(data.GetTop(), [&](TXmlNode& page) {
        book.pages.push_back(page.GetAttribute("script"));
        book.index.emplace(page.GetName(), read);
        ++read;
    });
    book.count = read;
}

void FreeHelpPages()
{
    HelpBook& book = Book();
    book.pages.clear();
    book.index.clear();
    book.count = 0;
}

void SelectHelpPage(const TString& key)
{
    HelpBook& book = Book();
    auto found = book.index.find(key);
    book.current = found != book.index.end() ? found->second : kFallbackPage;
}

void OpenHelpWindow()
{
    // As a dialog of native code: the script's coroutine, which may be
    // waiting for a message, waits for the book's close, and the book's
    // buttons run their commands in it.
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->DoDialog("scripts/help/helpwindow.lua", TString(), TString(), "help");
}

int GetHelpPageCount()
{
    return Book().count;
}

int GetCurrentHelpPage()
{
    return Book().current;
}

void SetCurrentHelpPage(int page)
{
    Book().current = page;
}

bool GetHelpPageScript(int page, TString& script)
{
    const HelpBook& book = Book();
    if (page < 0 || page >= book.count || page >= int(book.pages.size()))
        return false;
    script = book.pages[size_t(page)];
    return true;
}

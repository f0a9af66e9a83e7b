// The help book: its pages are scripts under "scripts/help/", listed in
// reading order in "data/helppages.xml" (one element per page, named by the
// page's key, its "script" attribute naming the file). The career loads the
// list when it starts and frees it when it ends, and selects the page that
// fits the screen the player looks at; the help dialog shows the selected
// page. The current page survives both loading and freeing.
#pragma once

#include "core/base/TString.h"

constexpr const char kHelpPagesFile[] = "data/helppages.xml";

// Appends the file's pages (it does not empty the book first); a key keeps
// the first page that has it; the page count becomes the number of pages
// the file lists.
void LoadHelpPages(const TString& file = kHelpPagesFile);
// Empties the pages, their keys and the count.
void FreeHelpPages();
// The page of the key becomes the current one; an unknown key selects the
// second page.
void SelectHelpPage(const TString& key);
// Opens the help dialog, "scripts/help/helpwindow.lua", over the top layer.
void OpenHelpWindow();

int GetHelpPageCount();
int GetCurrentHelpPage();
// Any number, as the dialog's script gives it; pages outside the book show
// nothing.
void SetCurrentHelpPage(int page);
// The page's script name (empty for a page without one); false for a page
// outside the book.
bool GetHelpPageScript(int page, TString& script);

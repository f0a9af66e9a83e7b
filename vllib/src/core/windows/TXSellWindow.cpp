// The cross-promotion window.
#include "core/windows/TXSellWindow.h"

#include "core/scripthost/LuaBinding.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowScript.h"
#include "core/xml/TXmlNode.h"
#include "platform/app/TPlatform.h"

#include <cstring>

namespace {

// Fills a page that the script has already laid out, finding its children by numbered names.
// SetupXSell walks the XML, hands each game to FillEntry, hides the slots left over and then
// shifts buttons and logos; LaunchGameLink later opens the addresses kept on the way. The children
// must exist before SetupXSell runs, since a name that is not found is passed over.
TString Numbered(const char* prefix, int n)
{
    return TString::Format("%s%d", prefix, n);
}

// The windows of the last slot, which no entry fills, are hidden with the
// slots of missing entries.
constexpr int kSlots = 8;

}  // namespace

TWindow* TXSellWindow::Create()
{
    return new TXSellWindow();
}

// Without a main script state the window still works, but only C++ code can call the two methods.
TXSellWindow::TXSellWindow()
{
    if (lua_State* L = MainScriptState()) {
        LuaBindMember(L, "SetupXSell", this, &TXSellWindow::SetupXSell);
        LuaBindMember(L, "LaunchGameLink", this, &TXSellWindow::LaunchGameLink);
    }
}

// Only the globals that still call this window go: a newer window keeps its own.
TXSellWindow::~TXSellWindow()
{
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
}

void TXSellWindow::SetupXSell()
{
    TXmlNode document;
    document.LoadFile(kFile);
    TXmlNode* xsell = document.FindChild("xsell");
    int entries = 0;
    if (xsell) {
        TString name;
        TXmlNode* child = nullptr;
        xsell->FirstChild();
        // The count is tested first, so an eighth game never reaches FillEntry, whose address
        // array has seven places. Elements with other names are skipped and use up no slot.
        while (entries < kMaxGames && xsell->NextChild(&name, &child))
            if (std::strcmp(name.CStr(), "gameinfo") == 0)
                FillEntry(++entries, *child);
        if (const TXmlNode* site = xsell->FindChild("sitelink"))
            mSiteLink = site->GetAttribute("link");
        else
            Hide("gamesite");
        if (const TXmlNode* centre = xsell->FindChild("centertext")) {
            if (auto* line = WindowCast<TText>(FindChild("centertext1", -1)))
                line->SetText(centre->GetAttribute("text1"));
            if (auto* line = WindowCast<TText>(FindChild("centertext2", -1)))
                line->SetText(centre->GetAttribute("text2"));
        }
    }
    // With three entries this hides slots 4 to 8. Without an "xsell" element the count is still 0
    // and all eight go.
    for (int n = entries + 1; n <= kSlots; ++n) {
        Hide(Numbered("descrip", n));
        Hide(Numbered("xsellbutton", n));
    }
    // Each shift starts from the current position, so a second SetupXSell would move the windows
    // by another half of their size.
    for (int n = 1; n <= kMaxGames; ++n)
        CentreOnCorner(Numbered("xsellbutton", n));
    for (const char* name : {"sitelogo", "vellacorlogo", "gamesite"})
        CentreOnCorner(name);
}

void TXSellWindow::FillEntry(int n, const TXmlNode& info)
{
    if (auto* text = WindowCast<TText>(FindChild(Numbered("descrip", n), -1))) {
        TString description = info.GetAttribute("description");
        TString linkText = info.GetAttribute("linktext");
        // The anchor's id is the name of the slot's button, "xsellbutton2" for entry 2. An empty
        // link text adds no anchor.
        if (!linkText.IsEmpty())
            description += TString(" <u><font color=\"003cff\"><a id='") + Numbered("xsellbutton", n) + "'>" +
                           linkText + "</a></font></u>";
        text->SetText(description);
    }
    // Kept even when the slot has no text window, because the button can still ask for the
    // address.
    mGameLinks[n - 1] = info.GetAttribute("link");
}

void TXSellWindow::Hide(const TString& name)
{
    if (TWindow* window = FindChild(name, -1))
        window->SetFlags(window->GetFlags() & ~uint32_t(kWindowVisible));
}

// In the window's parent's coordinates, so that a page placed anywhere on
// the screen centres its buttons where the layout put them.
void TXSellWindow::CentreOnCorner(const TString& name)
{
    TWindow* window = FindChild(name, -1);
    if (!window)
        return;
    const TRect& rect = window->GetRect();
    // A window at left 200 with width 80 moves to 160 and so spans 160 to 240, centred on 200.
    window->MoveTo(rect.left - rect.Width() / 2, rect.top - rect.Height() / 2);
}

void TXSellWindow::LaunchGameLink(int32_t entry)
{
    if (entry < 0 || entry > kMaxGames)
        return;
    // Entry 0 is the site; games count from 1, so entry 7 reads the last place, index 6.
    const TString& address = entry == 0 ? mSiteLink : mGameLinks[entry - 1];
    // An entry without an address opens nothing.
    if (address.IsEmpty())
        return;
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->OpenURL(address);
}

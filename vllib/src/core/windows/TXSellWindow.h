// TXSellWindow: the page that advertises other games (script type
// "XSellWindow"). Its screen script lays out the children (description
// texts "descrip1" to "descrip8", buttons "xsellbutton1" to "xsellbutton8",
// "gamesite", "centertext1" and "centertext2", the logos) and then calls
// SetupXSell, which fills them from "xsell/xsell.xml"; LaunchGameLink opens
// the address of an entry (1 to 7) or of the web site (0). The window binds
// both script functions while it lives; the newest window has them.
#pragma once

#include "core/windows/TWindow.h"

class TXmlNode;

class TXSellWindow : public TWindow {
    VL_WINDOW_IDENTITY(TXSellWindow, TWindow)

public:
    static constexpr int kMaxGames = 7;
    static constexpr const char* kFile = "xsell/xsell.xml";

    TXSellWindow();
    ~TXSellWindow() override;

    // Reads the file: each entry's description (with its link markup) into
    // its text window, the addresses kept, the slots without an entry and a
    // missing web-site button hidden, the buttons and logos centred on
    // where their corner was.
    void SetupXSell();
    // Opens the address of the entry; numbers outside 0 to 7 open nothing.
    void LaunchGameLink(int32_t entry);

    const TString& GetGameLink(int entry) const { return mGameLinks[entry - 1]; }
    const TString& GetSiteLink() const { return mSiteLink; }

private:
    // Fills the slot of entry n from its "gameinfo" element.
    void FillEntry(int n, const TXmlNode& info);
    void Hide(const TString& name);
    // Moves the window so that its corner's point becomes its centre.
    void CentreOnCorner(const TString& name);

    TString mGameLinks[kMaxGames];
    TString mSiteLink;
};

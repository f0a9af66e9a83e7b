// CBlendTab: the blends book, the "blends" page of the career HUD. It shows
// either the list of every blend of the catalogue, five to a page (the
// "BlendsList" window of "scripts/gui/blendslist.lua"), or one blend's
// information page (the "BlendInfo" window "blend_info" of
// "scripts/gui/blendinfo.lua"). Blends the player has newly learnt are
// flagged on the list until the tab is left. Scripts reach the book through
// "showBlendInfo", "showBlendsList" and "GetSelectedBlend"; the blend
// chooser keeps it on the blend that the carousel shows.
#pragma once

#include "shell/widgets/CTabWindow.h"

#include <cstdint>

class CBlendTab : public CTabWindow {
    VL_WINDOW_IDENTITY(CBlendTab, CTabWindow)

public:
    static constexpr const char* kPicture = "gui/main/tabs_blends";
    static constexpr const char* kListScript = "scripts/gui/blendslist.lua";
    static constexpr const char* kInfoScript = "scripts/gui/blendinfo.lua";
    static constexpr uint32_t kPollMs = 32;

    // The page picture, the name "blends_tab" and the three script
    // functions.
    CBlendTab();
    // Forgets the new blends the player has seen, and the script functions.
    ~CBlendTab() override;

    // "blends_list" returns to the list, 1022 shows the named blend.
    bool OnMessage(TMessage* message) override;
    // Rebuilds the list when new blends arrive, and the information page
    // when the player state changed.
    bool OnTimer() override;
    // Shown: the list, and the timer. Hidden: the new blends are seen.
    void OnTabShown(bool shown) override;

    // "showBlendInfo": the page of the blend with that catalogue name.
    void ShowBlendInfo(const TString& name);
    // "showBlendsList": the list at its first page.
    void ShowBlendsList();
    // "GetSelectedBlend": the name of the blend shown, "" on the list.
    TString GetSelectedBlend() const { return mSelectedBlend; }

private:
    // Empties the player's list of new blends and drops the HUD's badge.
    static void ForgetNewBlends();

    uint8_t mNewBlendsListed = 0;
    uint32_t mKnownCount = 0;
    TString mSelectedBlend;
};

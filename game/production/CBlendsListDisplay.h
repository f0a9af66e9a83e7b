// CBlendsListDisplay: the list page of the blends book (script type
// "BlendsList"). It shows every blend of the catalogue, five to a page: the
// blends the player knows first, as buttons with the bottle and the name
// (flagged while newly learnt), then the others, greyed. A blend button
// sends message 1022 with the blend's name, which the book answers with
// the blend's information page. The page buttons "prev_page" and
// "next_page" turn the list over four pages.
#pragma once

#include "core/windows/TButton.h"
#include "core/windows/TWindow.h"

#include <cstdint>
#include <vector>

class CBlendsListDisplay : public TWindow {
    VL_WINDOW_IDENTITY(CBlendsListDisplay, TWindow)

public:
    static constexpr const char* kButtonScript = "scripts/gui/blendbutton.lua";
    static constexpr const char* kDisabledScript = "scripts/gui/blendbutton_disabled.lua";
    static constexpr int kBlendsPerPage = 5;
    static constexpr int kLastPage = 3;
    // The book walks the catalogue's identifiers 1 to this one.
    static constexpr uint8_t kLastBlendId = 20;
    // In free play the legendary wine is never made: no button for it.
    static constexpr uint8_t kLegendaryBlendId = 20;

    CBlendsListDisplay() = default;

    // Finds the page buttons and the list, greys the disabled pictures and
    // builds page 0.
    void PostInit(TWindowStyle& style) override;
    // The page buttons turn the list; every press that reaches the list is
    // consumed.
    bool OnMessage(TMessage* message) override;

    void BuildPage();
    int GetPage() const { return mPage; }

    // The book's order: the known blends, then the others, each ascending;
    // identifiers the catalogue lacks are left out.
    static std::vector<uint8_t> BookOrder();

private:
    // One column's container, not yet in the tree: the button of a known
    // blend or the greyed picture of another.
    TWindow* MakeEntry(uint8_t id, bool known);

    int mPage = 0;
    int mColumnWidth = 0;
    int mListHeight = 0;
    TButton* mPrev = nullptr;
    TButton* mNext = nullptr;
    TWindow* mList = nullptr;
};

// A blend button's action: sends 1022 with the blend's name on the list.
class CShowBlendAction : public TButton::Action {
public:
    CShowBlendAction(TWindow* target, const TString& blend) : mTarget(target), mBlend(blend) {}
    void Execute(TButton* button) override;

private:
    TWindow* mTarget;
    TString mBlend;
};

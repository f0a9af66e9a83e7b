/*
 * Ranks the profiles for one game mode and shows the result a page at a time. ReadRecords turns
 * every profile name into a scored record and sorts them; ShowPage then rebuilds the rows from
 * that list. Turning a page runs ShowPage alone, while switching the mode flips mMode, starts the
 * title slide and reads everything again. Rows, titles, arrow and page controls may each be
 * missing, and the code that uses them tests for null.
 */
#include "shell/ranking/TRankingWnd.h"

#include "core/base/TMessage.h"
#include "core/scripthost/LuaBinding.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowScript.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "shell/GameStrings.h"
#include "shell/ranking/TRankEntryWnd.h"
#include "state/saves/TProfileManager.h"

#include <algorithm>

namespace {

constexpr const char* kCloseSound = "assets/audio/sfx/buttons/default_click.ogg";
constexpr int kEffectsGroup = 0;

// The rows of a page.
constexpr int kRowLeft = 43;
constexpr int kRowTop = 200;
constexpr int kRowStep = 90;

// The strip the titles slide across, centred over the screen's top.
constexpr int kStripWidth = 160;
constexpr int kStripHeight = 25;
constexpr int kStripTop = 35;
constexpr const char* kTitleFont = "fonts/cbox.mvec";
constexpr int kTitleSize = 25;
// Past the strip's width of 160, so the free title starts clipped out of sight, 17 beyond the
// right edge.
constexpr int kFreeTitleStart = 177;

// The arrow sits left of the career title, right of the free one.
constexpr TPoint kCareerSwitch{400, 38};
constexpr TPoint kFreeSwitch{580, 38};
constexpr const char* kCareerArrow = "gui/customlogo/scrollleft";
constexpr const char* kFreeArrow = "gui/customlogo/scrollright";
constexpr const char* kModeSwitchName = "change_mode";

constexpr uint32_t kSlideTick = 32;
// Each tick covers this part of the way left.
constexpr float kSlideShare = 0.4f;

}  // namespace

TWindow* TRankingWnd::Create()
{
    return new TRankingWnd();
}

TRankingWnd::TRankingWnd()
{
    if (lua_State* L = MainScriptState()) {
        LuaBindMember(L, "NextPage", this, &TRankingWnd::NextPage);
        LuaBindMember(L, "PrevPage", this, &TRankingWnd::PrevPage);
        LuaBindMember(L, "PlayCloseSound", this, &TRankingWnd::PlayCloseSound);
    }
}

TRankingWnd::~TRankingWnd()
{
    // The script functions hold this object, so they must be unbound before it goes.
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
    mRecords.clear();
}

void TRankingWnd::PostInit(TWindowStyle& style)
{
    TWindow::PostInit(style);
    // The rows get a container of their own, so that ShowPage can delete them all without touching
    // the buttons and texts beside them.
    mRows = new TWindow();
    if (!AddChild(mRows, true)) {
        delete mRows;
        mRows = nullptr;
    }
    LinkPageControls();
    mMode = kCareerMode;
    BuildTitles();
    BuildModeSwitch();
    // Comes last, since ShowPage updates the page controls linked above.
    Refresh();
}

void TRankingWnd::LinkPageControls()
{
    mNextPage = WindowCast<TButton>(FindChild("nextpage", -1));
    mPrevPage = WindowCast<TButton>(FindChild("prevpage", -1));
    mPageText = WindowCast<TText>(FindChild("pagetext", -1));
}

// The strip belongs to the ranking's parent, so that it clips the titles
// over the whole screen's top; it goes with that parent.
void TRankingWnd::BuildTitles()
{
    // Without a parent both titles stay null, and OnTimer then ends the slide at once.
    if (!mParent)
        return;
    auto* strip = new TWindow();
    strip->Resize(kStripWidth, kStripHeight);
    // In a parent 800 wide the strip starts at (800 - 160) / 2 = 320.
    strip->MoveTo((mParent->GetWidth() - kStripWidth) / 2, kStripTop);
    if (!mParent->AddChild(strip, true)) {
        delete strip;
        return;
    }
    mCareerTitle = AddTitle(strip, "carreer", 0);
    mFreeTitle = AddTitle(strip, "goals_free_mode", kFreeTitleStart);
}

TText* TRankingWnd::AddTitle(TWindow* strip, const char* label, int x)
{
    auto* title = new TText(false);
    const TColor black(0.0f, 0.0f, 0.0f, 1.0f);
    title->Setup(GameString(label), kStripWidth, kStripHeight, kHAlignCenter | kVAlignCenter, kTitleFont, kTitleSize,
                 &black);
    title->MoveTo(x, 0);
    if (!strip->AddChild(title, true)) {
        delete title;
        return nullptr;
    }
    return title;
}

void TRankingWnd::BuildModeSwitch()
{
    mModeArrow = new TImage(true);
    mModeArrow->SetTexture(TTexture::Get(kCareerArrow, 0), 1.0f);
    mModeButton = new TButton();
    // When the button is refused, neither window has an owner yet: both are deleted and both
    // pointers cleared, so ShowModeSwitch skips them.
    if (!AddChild(mModeButton, true)) {
        delete mModeButton;
        delete mModeArrow;
        mModeButton = nullptr;
        mModeArrow = nullptr;
        return;
    }
    mModeButton->SelectLayer(kAllLayers);
    // Here only the arrow is lost; the button is already a child of the ranking and stays.
    if (!mModeButton->AddChild(mModeArrow, true)) {
        delete mModeArrow;
        mModeArrow = nullptr;
    }
    // OnMessage recognises the switch by this name.
    mModeButton->SetName(kModeSwitchName);
    mModeButton->MoveTo(kCareerSwitch.x, kCareerSwitch.y);
    // The button takes its size from the arrow, so this has to follow the arrow's adding.
    mModeButton->FitToChildren();
}

void TRankingWnd::ShowModeSwitch()
{
    const bool career = mMode == kCareerMode;
    if (mModeArrow)
        mModeArrow->SetTexture(TTexture::Get(career ? kCareerArrow : kFreeArrow, 0), 1.0f);
    if (mModeButton) {
        const TPoint place = career ? kCareerSwitch : kFreeSwitch;
        mModeButton->MoveTo(place.x, place.y);
    }
}

void TRankingWnd::Refresh()
{
    ReadRecords();
    ShowPage();
}

// Equal scores keep the store's order.
void TRankingWnd::ReadRecords()
{
    mRecords.clear();
    TProfileManager* profiles = GetProfileManager();
    std::vector<TString> names;
    profiles->GetProfileNames(names);
    const int count = int(names.size());
    // Division rounded up: 10 profiles make 2 pages, 11 make 3, none make 0.
    mPageCount = count / kRowsPerPage + (count % kRowsPerPage != 0 ? 1 : 0);
    const bool career = mMode == kCareerMode;
    for (const TString& name : names) {
        ProfileSummary summary;
        profiles->PeekSummary(name, career, summary);
        RankRecord record;
        record.mEntry = MakeRankEntry(name, summary, career);
        record.mScore = RankScore(record.mEntry);
        mRecords.push_back(record);
    }
    // The comparison must stay strict: with >= two equal scores would each come before the other,
    // which breaks the ordering the sort requires.
    std::stable_sort(mRecords.begin(), mRecords.end(),
                     [](const RankRecord& a, const RankRecord& b) { return a.mScore > b.mScore; });
}

void TRankingWnd::ShowPage()
{
    const int count = int(mRecords.size());
    if (mRows) {
        mRows->DeleteChildren();
        // i runs through the sorted list while row counts places on the page. With 7 records, page
        // 1 starts at i = 5 and ends after two rows, at y 200 and 290. A refused row still
        // advances both, leaving its place empty.
        for (int row = 0, i = kRowsPerPage * mPage; row < kRowsPerPage && i < count; ++row, ++i) {
            auto* entry = new TRankEntryWnd();
            if (!mRows->AddChild(entry, true)) {
                delete entry;
                continue;
            }
            entry->MoveTo(kRowLeft, kRowTop + kRowStep * row);
            // Must precede Setup, which copies the entry and prints the place from it. The place
            // counts through the whole list, not the page.
            mRecords[size_t(i)].mEntry.mPosition = i;
            entry->Setup(mRecords[size_t(i)].mEntry);
        }
        mRows->FitToChildren();
    }
    if (mPrevPage)
        mPrevPage->SetFlags(mPage > 0 ? mPrevPage->GetFlags() | kWindowVisible : mPrevPage->GetFlags() & ~kWindowVisible);
    if (mNextPage) {
        // With 10 records, page 0 gives 5 < 10 and shows the button; page 1 gives 10 < 10 and
        // hides it.
        const bool more = kRowsPerPage * (mPage + 1) < count;
        mNextPage->SetFlags(more ? mNextPage->GetFlags() | kWindowVisible : mNextPage->GetFlags() & ~kWindowVisible);
    }
    if (mPageText)
        mPageText->SetText(TString::Format("%d/%d", mPage + 1, mPageCount));
}

void TRankingWnd::NextPage()
{
    // The same limit that hides the button, tested again because the script can call this at any
    // time. It keeps mPage on a page that has records.
    if (kRowsPerPage * mPage + kRowsPerPage >= int(mRecords.size()))
        return;
    ++mPage;
    ShowPage();
}

void TRankingWnd::PrevPage()
{
    if (mPage <= 0)
        return;
    --mPage;
    ShowPage();
}

void TRankingWnd::PlayCloseSound()
{
    if (std::shared_ptr<TSound> click = TSound::Get(kCloseSound, true, kEffectsGroup))
        click->Play(false);
}

bool TRankingWnd::OnMessage(TMessage* message)
{
    if (message->mType != kButtonPress || message->mName != kModeSwitchName)
        return false;
    // mPage is kept: the list of names does not depend on the mode, so both rankings have equally
    // many records for the same profiles.
    mMode = mMode == kCareerMode ? kFreeMode : kCareerMode;
    ShowModeSwitch();
    // A press during a slide needs no reset, as OnTimer works from wherever the titles stand.
    SetTimer(kSlideTick, true, true, false);
    Refresh();
    return false;
}

// Moves both titles by the same step, a share of the distance the chosen one still has to go to x
// = 0, so the slide slows down as it ends. First switch to the free mode: its title at 177 gives
// int(70.8) = 70, so it goes to 107 and the career title from 0 to -70; the next step is 42. Going
// back, the career title at -160 gives -64, and both move right.
bool TRankingWnd::OnTimer()
{
    const bool career = mMode == kCareerMode;
    TText* chosen = career ? mCareerTitle : mFreeTitle;
    if (!chosen)
        return false;
    const int offset = chosen->GetRect().left;
    const int step = int(kSlideShare * float(offset));
    // The step truncates to 0 once the chosen title is within 2 of its place. The titles are then
    // set exactly, the other one a full strip width away and so clipped, which also drops the
    // rounding left from the steps.
    if (step == 0) {
        if (mCareerTitle)
            mCareerTitle->MoveTo(career ? 0 : -kStripWidth, 0);
        if (mFreeTitle)
            mFreeTitle->MoveTo(career ? kStripWidth : 0, 0);
        return false;
    }
    for (TText* title : {mCareerTitle, mFreeTitle})
        if (title)
            title->MoveTo(title->GetRect().left - step, title->GetRect().top);
    return true;
}

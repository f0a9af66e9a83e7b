/*
 * Builds the page's content when its tab is shown and takes it down when hidden. OnTabShown and
 * the polling timer both lead to Build, which clears the old content, runs the layout script and
 * then the one for the game mode, and writes texts into labels found by name. Meanwhile the
 * calendar points to this page and, in career mode, the player state to its request list. Unlink
 * has to withdraw those pointers before the page or the list goes.
 */
#include "career/TInfoGoalsWindow.h"

#include "state/GameText.h"
#include "career/GoalsAdvice.h"
#include "career/LuaQuote.h"
#include "career/TCarreer.h"
#include "career/TRequestListDisplay.h"
#include "core/base/TMessage.h"
#include "core/scripthost/LuaLiteral.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "shell/widgets/AdoptChild.h"
#include "state/TGameCalendar.h"
#include "state/TPlayerState.h"
#include "state/settings/TSettings.h"

namespace {

constexpr const char* kLayoutScript = "scripts/gui/info_goals.lua";
constexpr const char* kCareerScript = "scripts/gui/info_goals_carreer.lua";
constexpr const char* kFreeScript = "scripts/gui/info_goals_free.lua";

// The window may be null, as for the legendary wine's dialog; without a window manager the command
// is dropped.
void RunScriptText(TWindow* window, const TString& text)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptString(window, text);
}

}  // namespace

TWindow* TInfoGoalsWindow::Create()
{
    return new TInfoGoalsWindow();
}

TInfoGoalsWindow::TInfoGoalsWindow()
{
    SetName("info_goals_window");
}

TInfoGoalsWindow::~TInfoGoalsWindow()
{
    Unlink();
}

// Only this page's links: a page of a HUD shown again may have linked its
// own before this one goes.
void TInfoGoalsWindow::Unlink()
{
    TPlayerState* player = GetPlayerState();
    if (player && mRequestList && player->GetRequestListDisplay() == mRequestList)
        player->SetRequestListDisplay(nullptr);
    TGameCalendar* calendar = GetGameCalendar();
    if (calendar && calendar->GetDisplay() == this)
        calendar->SetDisplay(nullptr);
    mRequestList = nullptr;
}

void TInfoGoalsWindow::ClearContent()
{
    mRequestList = nullptr;
    // The loop relies on DeleteLater taking the child out of mChildren at once; otherwise front()
    // would return the same child forever.
    while (!mChildren.empty()) {
        TWindow* child = mChildren.front();
        if (TWindowManager* manager = TWindowManager::GetInstance()) {
            manager->DeleteLater(child);
        } else {
            RemoveChild(child);
            delete child;
        }
    }
}

void TInfoGoalsWindow::OnTabShown(bool shown)
{
    if (shown) {
        Build();
        return;
    }
    // Unlink must come before ClearContent, which nulls mRequestList: after that Unlink could no
    // longer recognise the list, and the player state would keep a pointer to a deleted window.
    Unlink();
    ClearContent();
    ReleaseTimer();
}

void TInfoGoalsWindow::Build()
{
    // The old request list goes before the player state could tell it.
    Unlink();
    ClearContent();
    TWindowManager* manager = TWindowManager::GetInstance();
    if (manager)
        manager->RunScriptFile(this, kLayoutScript);
    // The page is measured here, before the mode's script runs, so its size comes from the layout
    // script's children.
    FitToChildren();
    if (TGameCalendar* calendar = GetGameCalendar())
        calendar->SetDisplay(this);
    // The date labels must come from the layout script, as the mode's script has not run yet. The
    // vino, request list and advice steps below fill windows by name too, and so follow their
    // script.
    UpdateGameTime();
    if (GetCurrentGameMode() == kCareerMode) {
        if (manager)
            manager->RunScriptFile(this, kCareerScript);
        UpdateVinoPieces();
        BuildRequestList();
    } else {
        if (manager)
            manager->RunScriptFile(this, kFreeScript);
        UpdateAdvice();
    }
    SetTimer(kPollMs, true, true, false);
}

bool TInfoGoalsWindow::OnTimer()
{
    TCarreer* career = TCarreer::GetInstance();
    // Build runs first and the flag is cleared after it, so a refresh asked for during the build
    // does not cause a second one.
    if (career && career->NeedsRefresh()) {
        Build();
        career->ClearRefreshFlag();
    }
    return true;
}

bool TInfoGoalsWindow::OnMessage(TMessage* message)
{
    if (message->mType != kButtonPress)
        return false;
    if (message->mName == "skip_day") {
        RunScriptText(this, "DisplayDialog{'scripts/skipday.lua'}");
        return true;
    }
    if (message->mName == "hint") {
        ShowHint();
        return true;
    }
    if (message->mName == "vino_ultimae") {
        RunScriptText(nullptr, "DisplayDialog{'scripts/vinopiece.lua'}");
        return true;
    }
    return false;
}

void TInfoGoalsWindow::SetTextOf(const char* name, const TString& text)
{
    if (TText* label = WindowCast<TText>(FindChild(name, -1)))
        label->SetText(text);
}

void TInfoGoalsWindow::UpdateGameTime()
{
    TGameCalendar* calendar = GetGameCalendar();
    if (!calendar)
        return;
    // The calendar counts from zero: its week 0, day 0 is shown as week 1, day 1.
    SetTextOf("game_time_week", TString::Format("%u", calendar->GetWeek() + 1));
    SetTextOf("game_time_day", TString::Format("%u", calendar->GetDay() + 1));
}

void TInfoGoalsWindow::UpdateVinoPieces()
{
    TPlayerState* player = GetPlayerState();
    const int pieces = player ? player->GetVinoUltimaePieces() : 0;
    SetTextOf("vino_pieces", GameText("vino_ultimae_pieces_txt", TString::Format("%d", pieces)));
}

// Without a holder in the layout the player state is given null, not an earlier list. The list is
// refreshed before the holder is fitted, so that the holder takes the size of a filled list.
void TInfoGoalsWindow::BuildRequestList()
{
    TWindow* holder = FindChild("request_list_display", -1);
    TRequestListDisplay* list = nullptr;
    if (holder && holder != this) {
        list = AdoptChild(holder, new TRequestListDisplay());
        if (list)
            list->Refresh();
    }
    mRequestList = list;
    if (TPlayerState* player = GetPlayerState())
        player->SetRequestListDisplay(list);
    if (holder && holder != this)
        holder->FitToChildren();
}

void TInfoGoalsWindow::UpdateAdvice()
{
    SetTextOf("giuseppe_txt", AdviceText());
}

void TInfoGoalsWindow::ShowHint()
{
    // The hint comes from quests and the string table: it goes into the
    // command as a quoted literal, so no text can end the string early.
    const TString text = TString("#") + HintText();
    RunScriptText(this, TString("DisplayDialog{'scripts/tutorialmodalh.lua', body=") + LuaQuote(text) + "}");
}

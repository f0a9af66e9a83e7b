// The career's tutorial: its script with the tutorial's functions, the task
// line of the goals tab, the arrow and the animation window it draws over
// the screens, and the messages it sends as the screens would.
#include "career/TCarreer.h"

#include "career/CareerScriptFunctions.h"
#include "core/base/DebugLog.h"
#include "core/scripthost/TLuaTable.h"
#include "core/scripthost/TScript.h"
#include "core/windows/TImage.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/renderer/TTexture.h"
#include "state/GameMessages.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

#include <cstring>
#include <memory>

namespace {

constexpr const char kTutorialFile[] = "scripts/tutorialtasks.lua";
constexpr const char kPointerName[] = "tutorial_pointer";
constexpr const char kAnimationWindowName[] = "tutorial_animation_window";

// Takes the child out of the controller when it is still there, and
// deletes it.
void RemoveAndDelete(TWindow* parent, TWindow* child)
{
    for (TWindow* each : parent->GetChildren())
        if (each == child) {
            parent->RemoveChild(child);
            break;
        }
    delete child;
}

void Show(TWindow* window, bool shown)
{
    if (window)
        window->SetFlags(shown ? window->GetFlags() | kWindowVisible : window->GetFlags() & ~uint32_t(kWindowVisible));
}

}  // namespace

void TCarreer::CreateTutorialScript()
{
    mTaskText = TString();
    SetRefreshFlag();
    mTutorialScript =
        StartCareerScript(TutorialScriptFunctions(), {this, GetPlayerState(), GetProfileManager()}, kTutorialFile);
}

TString TCarreer::GetCurrentTaskName()
{
    if (!mTutorialScript)
        return TString();
    std::unique_ptr<TLuaTable> task(mTutorialScript->GetGlobalTable("currentTask"));
    return task ? task->GetString("name") : TString();
}

void TCarreer::SetTaskText(const TString& label)
{
    mTaskText = label;
    SetRefreshFlag();
}

void TCarreer::DisableTaskText()
{
    mTaskText = TString();
    SetRefreshFlag();
}

void TCarreer::SetTurorialPointer(const TString& direction, int x, int y)
{
    DestroyTutorialPointer();
    auto* arrow = new TImage(true);
    arrow->SetName(kPointerName);
    arrow->SetTexture(TTexture::Get(TString::Format("gui/tutorial/arrow_%s", direction.CStr())), 1.0f);
    arrow->MoveTo(x, y);
    if (AddChild(arrow, true))
        mTutorialPointer = arrow;
    else
        delete arrow;
    HoldTutorialGuide();
}

void TCarreer::DestroyTutorialPointer()
{
    if (!mTutorialPointer)
        return;
    RemoveAndDelete(this, mTutorialPointer);
    mTutorialPointer = nullptr;
}

void TCarreer::DrawTutorialWindow(const TString& file)
{
    if (!mTutorialWindow) {
        auto* window = new TWindow();
        window->SetName(kAnimationWindowName);
        if (AddChild(window, true))
            mTutorialWindow = window;
        else
            delete window;
    }
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!mTutorialWindow || !manager)
        return;
    manager->RunScriptFile(mTutorialWindow, file);
    mTutorialWindow->FitToChildren();
    HoldTutorialGuide();
}

// The tutorial's script goes on while a mini-game runs and places its arrow
// and notes again now and then: over the game they would hide the play, so
// they wait hidden until the game is over.
void TCarreer::HoldTutorialGuide()
{
    TPlayerState* player = GetPlayerState();
    const bool shown = !player || !player->HasItem("playing_minigame");
    Show(mTutorialPointer, shown);
    Show(mTutorialWindow, shown);
}

void TCarreer::DestroyTutorialWindow()
{
    if (!mTutorialWindow || FindChild(kAnimationWindowName, 1) != mTutorialWindow)
        return;
    RemoveChild(mTutorialWindow);
    delete mTutorialWindow;
    mTutorialWindow = nullptr;
}

void TCarreer::EnableWindowByName(const TString& name, bool show)
{
    TWindow* window = mCurrentScreen ? mCurrentScreen->FindChild(name, -1) : nullptr;
    if (!window)
        return;
    window->SetFlags(show ? window->GetFlags() | kWindowVisible : window->GetFlags() & ~uint32_t(kWindowVisible));
}

void TCarreer::OpenLogoEditor()
{
    if (GetCurrentGameMode() == kCareerMode)
        if (TPlayerState* player = GetPlayerState())
            player->GiveItem("open_custom_logo");
    // As a dialog of native code: a script text calling DisplayDialog would
    // have to wait inside a call from native code, which the script cannot.
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->DoDialog("scripts/customlogowindow.lua", TString(), TString(), "customlogo");
}

void TCarreer::SendCloseMessage()
{
    SendGameMessage(this, kGameCloseScreen);
}

void TCarreer::SendButtonMessage(const TString& name)
{
    static const struct {
        const char* mName;
        int mType;
    } kButtons[] = {
        {"supplier", kGameOpenSupplier}, {"cellar", kGameOpenCellar}, {"worldmap", kGameOpenWorldMap},
        {"winery", kGameOpenWinery},     {"guild", kGameOpenGuild},
    };
    for (const auto& button : kButtons)
        if (std::strcmp(name.CStr(), button.mName) == 0) {
            SendGameMessage(this, button.mType);
            return;
        }
}

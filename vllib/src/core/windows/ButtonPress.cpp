// What a button's press does: the close message, kButtonPress and the
// action, and the release of the other radio buttons of a group.
#include "core/windows/TButton.h"

#include "core/base/TMessage.h"
#include "core/scripthost/LuaValue.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "core/windows/TWindowSpider.h"

#include "lua.h"

namespace {

// "GetButtonName": the name held by the closure.
int ReturnButtonName(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    return 1;
}

// Walks the children of a radio button's parent in the order they were
// added. Phase 0 finds where the button's group starts: the last group
// start up to and including the button. Phase 1 releases every other
// button from there up to the next group start.
class TRadioButtonSpider : public TWindowSpider {
public:
    explicit TRadioButtonSpider(TButton* button) : mButton(button) {}

    bool Process(TWindow* window) override
    {
        bool starts = (window->GetFlags() & kWindowGroupStart) != 0;
        if (mPhase == 0) {
            if (starts)
                mGroupStart = window;
            return window != mButton;
        }
        if (window == mGroupStart)
            mInGroup = true;
        else if (starts && mInGroup)
            return false;
        if (mInGroup && window != mButton)
            if (auto* other = WindowCast<TButton>(window))
                other->SetChecked(false);
        return true;
    }

    int mPhase = 0;

private:
    TButton* mButton;
    TWindow* mGroupStart = nullptr;
    bool mInGroup = false;
};

}  // namespace

void TButton::ReleaseGroup()
{
    TRadioButtonSpider spider(this);
    mParent->VisitChildren(spider, true);
    spider.mPhase = 1;
    mParent->VisitChildren(spider, true);
}

bool TButton::IsInTree() const
{
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* screen = manager ? manager->GetScreen() : nullptr;
    for (const TWindow* window = this; window; window = window->GetParent())
        if (window == screen)
            return true;
    return false;
}

bool TButton::Press()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager)
        return false;
    if (mClose)
        if (TModalWindow* modal = GetModal()) {
            manager->PostMessage(new TMessage(kCloseWindow, modal->GetIdString()));
            if (TWindowScript* script = manager->GetScript())
                script->SetGlobalString("gReturnValue", GetName());
        }
    TWindow* target = mParent;
    if (mSendToParent) {
        TModalWindow* top = manager->GetTopModal();
        target = top ? top->GetParent() : nullptr;
    }
    auto* message = new TMessage(kButtonPress, GetName(), target);
    if (!mAction) {
        manager->PostMessage(message);
        return false;
    }
    mAction->Execute(this);
    if (IsInTree()) {
        manager->PostMessage(message);
        return false;
    }
    // The action took the button out of the tree: only a message for the
    // layer below still has somewhere to go.
    if (mSendToParent)
        manager->PostMessage(message);
    else
        delete message;
    return true;
}

TButton::LuaAction::LuaAction(TLuaFunction* function) : mFunction(function)
{
}

TButton::LuaAction::~LuaAction()
{
    delete mFunction;
}

void TButton::LuaAction::Execute(TButton* button)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager)
        return;
    auto* message = new TMessage(kCommandOnly, TString("LuaAction:") + button->GetName());
    TWindowScript* script = manager->GetScript();
    lua_State* L = script ? script->GetState() : mFunction->GetState();
    if (script) {
        // The called function may ask which button called it. The name is
        // data, never script text.
        LuaPushStr(L, button->GetName());
        lua_pushcclosure(L, ReturnButtonName, 1);
        lua_setglobal(L, "GetButtonName");
    }
    // The function may give the button another command, which deletes this
    // action and its function: the hand-off holds a function of its own.
    mFunction->PushOn(L);
    TLuaFunction held(L);
    manager->PostToScript(message, &held);
}

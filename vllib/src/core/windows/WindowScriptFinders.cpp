// The window script's bindings that find windows by name and change them.
#include "core/windows/TWindowScript.h"

#include "core/base/DebugLog.h"
#include "core/scripthost/LuaValue.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowSpider.h"
#include "platform/renderer/TTexture.h"

#include <algorithm>

namespace {

// Carries out script requests on windows given by name. Where a search begins decides which window
// is meant: focus and destruction look below the script's current window, labels, images,
// positions and commands below the top modal, and visibility and toggle states also go up through
// its parents. The window found is then cast to the type the request needs, and one that is
// missing or of another type is left unchanged. ForgetWindow serves the script's own window stack
// instead, clearing pointers to a window that is going away.
TModalWindow* TopModal()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager ? manager->GetTopModal() : nullptr;
}

// Depth-unlimited from the top modal.
TWindow* FindUnderTopModal(const TString& name)
{
    TModalWindow* top = TopModal();
    return top ? top->FindChild(name, -1) : nullptr;
}

// From the top modal, then from each window above it, until found.
TWindow* FindUpModalChain(const TString& name)
{
    // Starting at the top makes the nearest match win: a name used in both a dialog and the screen
    // under it gives the dialog's window.
    for (TWindow* level = TopModal(); level; level = level->GetParent())
        if (TWindow* found = level->FindChild(name, -1))
            return found;
    return nullptr;
}

// The first window of the name in one layer: the layer's own windows,
// without the layers that were pushed over it (they are its children too).
TWindow* FindInLayer(TWindow* window, const TString& name, bool isLayer)
{
    // Only the window the search starts from passes isLayer as true. Without that exception a
    // modal layer would be refused at its own root; its children pass false, so a modal among them
    // is skipped with all it holds.
    if (!isLayer && (window->GetFlags() & kWindowModal))
        return nullptr;
    if (window->GetName() == name)
        return window;
    for (TWindow* child : window->GetChildren())
        if (TWindow* found = FindInLayer(child, name, false))
            return found;
    return nullptr;
}

void InvalidateTree()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
}

}  // namespace

void TWindowScript::RealSetFocus(TString name)
{
    TWindow* current = GetCurrentWindow();
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!current || !manager)
        return;
    // The result is passed on unchecked, so an unknown name reaches SetFocus as null.
    manager->SetFocus(current->FindChild(name, -1));
}

void TWindowScript::DestroyWindow(TString name)
{
    TWindow* current = GetCurrentWindow();
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* window = current ? current->FindChild(name, -1) : nullptr;
    // A window without a parent is refused, since removal below goes through the parent.
    if (!window || !window->GetParent() || !manager)
        return;
    // The modal stack would go on pointing at a layer deleted under it.
    if (manager->IsOnModalStack(window)) {
        // Popped by id, because several windows may share a name.
        manager->DoPopModal(window->GetIdString());
        return;
    }
    // Detached at once, so that searches from the parent no longer find it, while the manager
    // deletes the object later.
    window->GetParent()->RemoveChild(window);
    manager->DeleteLater(window);
}

TString TWindowScript::GetLabel(TString name)
{
    // Only a missing modal gives an empty result here; other failures come back as text, so an
    // unknown "title" yields "title_is_not_found".
    if (!TopModal())
        return TString();
    TWindow* window = FindUnderTopModal(name);
    if (!window)
        return name + "_is_not_found";
    if (auto* text = WindowCast<TText>(window))
        return text->GetText();
    if (auto* button = WindowCast<TButton>(window))
        return button->GetLabel();
    return name + "_is_not_a_TText_window_or_TButton";
}

void TWindowScript::SetLabel(TString name, TString text)
{
    TWindow* window = FindUnderTopModal(name);
    if (auto* textWindow = WindowCast<TText>(window))
        textWindow->SetText(text);
    else if (auto* button = WindowCast<TButton>(window))
        button->SetLabel(text);
}

void TWindowScript::SetBitmap(TString name, TString image, float scale)
{
    // The cast comes first, so no texture is requested when there is no image window to show it.
    if (auto* picture = WindowCast<TImage>(FindUnderTopModal(name)))
        picture->SetTexture(TTexture::Get(image, 0), scale);
}

bool TWindowScript::ImageLoaded(TString name)
{
    auto* picture = WindowCast<TImage>(FindUnderTopModal(name));
    return picture && picture->GetTexture();
}

void TWindowScript::SetPosition(TString name, int32_t x, int32_t y)
{
    TWindow* window = FindUnderTopModal(name);
    if (!window)
        return;
    TWindow* parent = window->GetParent();
    // Without a parent both sizes are 0, and the flag passed below tells the placement code that
    // there is none. Each axis is resolved by itself, x from widths and y from heights.
    int parentWidth = parent ? parent->GetWidth() : 0;
    int parentHeight = parent ? parent->GetHeight() : 0;
    window->MoveTo(ResolvePlacementPosition(x, window->GetWidth(), parentWidth, parent != nullptr, 0, false),
                   ResolvePlacementPosition(y, window->GetHeight(), parentHeight, parent != nullptr, 0, false));
}

// Despite its name this shows or hides the window through its visible flag. The result says
// whether the name was found, not whether anything changed.
bool TWindowScript::EnableWindow(TString name, bool enable)
{
    TWindow* window = FindUpModalChain(name);
    if (!window)
        return false;
    if (enable) {
        window->SetFlags(window->GetFlags() | kWindowVisible);
    } else {
        window->SetFlags(window->GetFlags() & ~uint32_t(kWindowVisible));
        // A hidden button must not stay lit or pressed.
        if (auto* button = WindowCast<TButton>(window))
            button->OnMouseLeave();
    }
    InvalidateTree();
    return true;
}

bool TWindowScript::GetButtonToggleState(TString name)
{
    // Only the nearest window of the name counts: if it is not a button the answer is false, even
    // when a button of that name exists further up.
    auto* button = WindowCast<TButton>(FindUpModalChain(name));
    return button && button->IsChecked();
}

void TWindowScript::SetButtonToggleState(TString name, bool state)
{
    // Sets the button in every level, not just the nearest. With "mute" in a dialog and in the
    // screen under it, the first pass sets the dialog's; the second skips the dialog as a modal
    // child and sets the screen's. FindChild could return the dialog's button twice.
    for (TWindow* level = TopModal(); level; level = level->GetParent())
        if (auto* button = WindowCast<TButton>(FindInLayer(level, name, true)))
            button->SetChecked(state);
}

int TWindowScript::SetCommand(lua_State* L)
{
    // Pads a missing second argument with nil, so SetCommand("ok") clears the command just as an
    // explicit nil does. Extra arguments are dropped, which leaves the function on top when
    // TLuaFunction is built.
    lua_settop(L, 2);
    auto* button = WindowCast<TButton>(FindUnderTopModal(LuaToStr(L, 1)));
    if (!button)
        return 0;
    if (lua_isnil(L, 2)) {
        button->SetAction(nullptr);
        return 0;
    }
    // Anything else would fail in the script's coroutine at every click.
    if (!lua_isfunction(L, 2)) {
        DebugLog("SetCommand: the command of '%s' is not a function", button->GetName().CStr());
        // The button keeps the command it had.
        return 0;
    }
    button->SetAction(new TButton::LuaAction(new TLuaFunction(L)));
    return 0;
}

void TWindowScript::ForgetWindow(TWindow* window)
{
    // Entries are nulled rather than erased, so the stack keeps its depth and later pops still
    // match their pushes. The cast is needed because std::replace deduces one type from both
    // values.
    std::replace(mWindowStack.begin(), mWindowStack.end(), window, static_cast<TWindow*>(nullptr));
}

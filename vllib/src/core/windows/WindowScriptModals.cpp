// The window script's bindings for modal layers, hot keys, labels and
// strings, and the fill that scripts draw while a frame is drawn.
#include "core/windows/TWindowScript.h"

#include "core/base/TMessage.h"
#include "core/scripthost/LuaValue.h"
#include "core/scripthost/TLuaMessageWrapper.h"
#include "core/scripthost/LuaMessage.h"
#include "core/scripthost/TLuaTable.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TStringTable.h"
#include "platform/renderer/TRenderer.h"

#include <algorithm>
#include <cctype>

namespace {

// Gives scripts control of the modal layers and helps them build labels, look up strings and draw.
// The layer functions ask the window manager for the top modal at every call, so their effect
// depends on what has been pushed by then. For hot keys, StripKeyFromLabel splits a marked label
// into text and key, RegisterHotkey ties a key to a button in the top layer, and TagHotKey
// underlines the key's letter. FillRect stands apart and draws straight through the renderer,
// clipped to the screen.
TModalWindow* TopModal()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager ? manager->GetTopModal() : nullptr;
}

}  // namespace

// Messages ----------------------------------------------------------------------

TMessage* TWindowScript::CreateCloseMessage()
{
    // Only builds the message; posting it is a separate call.
    TWindow* current = GetCurrentWindow();
    return new TMessage(kCloseWindow, current ? current->GetIdString() : TString());
}

int TWindowScript::PostMessageToParent(lua_State* L)
{
    // Leaves the message as the sole stack entry for the check and the wrapper below.
    lua_settop(L, 1);
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || !LuaToMessage(L, 1))
        return 0;
    auto* message = new TLuaMessageWrapper(L);
    TModalWindow* top = manager->GetTopModal();
    // Set before posting, which hands the message over. The target is the parent of the top modal,
    // not of the script's current window, and is null when either is missing.
    message->mTarget = top ? top->GetParent() : nullptr;
    manager->PostMessage(message);
    return 0;
}

// Modal layers ------------------------------------------------------------------

TString TWindowScript::PushModal(TString name)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager)
        return TString();
    auto* modal = new TModalWindow();
    modal->SetName(name);
    manager->PushModal(modal);
    // The id rather than the name is returned, as it tells apart layers pushed under the same
    // name.
    return modal->GetIdString();
}

void TWindowScript::DoPopModal(TString name)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->DoPopModal(name);
}

void TWindowScript::ClearModalChildren()
{
    TModalWindow* top = TopModal();
    if (!top)
        return;
    // The layer itself stays on the stack. Its tasks go before its children, so none is left to
    // run on windows already deleted, and the zero size and position let it be filled afresh.
    top->ClearTasks();
    top->DeleteChildren();
    top->Resize(0, 0);
    top->MoveTo(0, 0);
}

int32_t TWindowScript::GetWindowDepth()
{
    int32_t depth = 0;
    // Counts every window on the way up, modal or not, the top modal included: a dialog directly
    // under a parentless screen gives 2, and no modal gives 0.
    for (TWindow* window = TopModal(); window; window = window->GetParent())
        ++depth;
    return depth;
}

void TWindowScript::UpdateWindow()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
}

// Hot keys and labels -----------------------------------------------------------

void TWindowScript::RegisterHotkey(TString key, TString buttonName)
{
    // The key belongs to whichever layer is on top now, so a script must push its layer before
    // registering.
    TModalWindow* top = TopModal();
    if (!key.IsEmpty() && top)
        top->AddHotKey(key, buttonName);
}

int TWindowScript::StripKeyFromLabel(lua_State* L)
{
    TString label = lua_gettop(L) > 0 ? LuaToStr(L, -1) : TString();
    TString key;
    // Only the first "&" counts. "E&xit" becomes "Exit" with the key "@x".
    int at = label.FindChar('&');
    if (at >= 0) {
        // Only a single-byte character can be a hot key.
        if (at + 1 < label.Length() && uint8_t(label.GetAt(at + 1)) < 0xC0)
            key = TString("@") + label.GetAt(at + 1);
        // The mark goes even when no key could be taken: "Quit&" gives "Quit" and an empty key.
        label = label.Mid(0, at) + label.Mid(at + 1);
    }
    LuaPushStr(L, label);
    LuaPushStr(L, key);
    return 2;
}

TString TWindowScript::TagHotKey(TString key, TString label)
{
    if (key.IsEmpty())
        return label;
    // The last byte is the key, so "@x" and "x" work alike.
    uint8_t wanted = uint8_t(key.GetAt(key.Length() - 1));
    // A byte of a multi-byte character would split the label's characters.
    if (wanted >= 0x80)
        return label;
    // Case is ignored in the match but kept in the label: "@X" turns "Exit" into "E<u>x</u>it".
    // The casts matter because tolower is undefined for negative char values. Only the first match
    // is tagged.
    for (int i = 0; i < label.Length(); ++i)
        if (std::tolower(uint8_t(label.GetAt(i))) == std::tolower(wanted))
            return label.Mid(0, i) + "<u>" + label.Mid(i, 1) + "</u>" + label.Mid(i + 1);
    return label;
}

TString TWindowScript::GetString(TString label, TString a1, TString a2, TString a3, TString a4, TString a5)
{
    // A leading "#" marks literal text: "#Hello" gives "Hello" without the string table, and the
    // arguments are ignored.
    if (!label.IsEmpty() && label.GetAt(0) == '#')
        return label.Mid(1);
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* table = platform ? platform->GetStringTable() : nullptr;
    if (!table)
        return kMissingString;
    return table->GetString(label, a1, a2, a3, a4, a5);
}

// Drawing -----------------------------------------------------------------------

void TWindowScript::FillRect(TLuaTable* rect, TLuaTable* colour)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* screen = manager ? manager->GetScreen() : nullptr;
    if (!rect || !colour || !screen || !TRenderer::HasInstance())
        return;
    // Entries 1 to 4 are left, top, right and bottom; a missing one reads as 0.
    TRect area(NumberToInt32(rect->GetNumberAt(1, 0)), NumberToInt32(rect->GetNumberAt(2, 0)),
               NumberToInt32(rect->GetNumberAt(3, 0)), NumberToInt32(rect->GetNumberAt(4, 0)));
    const TRect& bounds = screen->GetRect();
    area = TRect(std::max(area.left, bounds.left), std::max(area.top, bounds.top), std::min(area.right, bounds.right),
                 std::min(area.bottom, bounds.bottom));
    // Clamping turns an area outside the screen inside out: left 900 and right 950 on a screen
    // ending at 800 become 900 and 800, and nothing is drawn.
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    TColor fill(float(colour->GetNumberAt(1, 0)), float(colour->GetNumberAt(2, 0)), float(colour->GetNumberAt(3, 0)),
                float(colour->GetNumberAt(4, 0)));
    TRenderer* renderer = TRenderer::GetInstance();
    // The clip must be popped again, so no return may come between these calls.
    renderer->PushClipRect(area);
    renderer->FillRect(area, fill);
    renderer->PopClipRect();
}

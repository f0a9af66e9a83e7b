// The button: its life, its description, its states and pictures, and the
// checked state of toggle and radio buttons.
#include "core/windows/TButton.h"

#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/scripthost/TLuaTable.h"
#include "core/sprites/TDrawSpec.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowStyle.h"
#include "core/base/DebugLog.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundInstance.h"

#include "lua.h"

namespace {

// Builds a button from its style and keeps picture and sound in step with its state. State changes
// run through SetState to OnStateChanged, which plays the sound of the new state, asks LayerOf for
// the picture's layer and selects it. The checked flag only alters that choice of layer, so
// changing it announces the current state again. Init reads the description with all layers
// selected at its end, and PostInit returns to the layer of the up state.
constexpr uint32_t kButtonLayers = 4;

void InvalidateTree()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
}

// The layer that shows a state: a checked button swaps its up and pressed
// pictures and has a rollover picture of its own. -1 for no change.
int LayerOf(int type, int state, bool checked)
{
    // For a push button the state is the layer number; the clicked state gives -1 and leaves the
    // picture alone.
    if (type == TButton::kPushButton)
        return state >= TButton::kStateUp && state <= TButton::kStateRollover ? state : -1;
    if (type != TButton::kToggleButton && type != TButton::kRadioButton)
        return -1;
    // A checked toggle button gives layer 1 when up, 0 when pressed and 3 under the mouse, so
    // these types need a fourth picture.
    switch (state) {
    case TButton::kStateUp:
        return checked ? 1 : 0;
    case TButton::kStatePressed:
        return checked ? 0 : 1;
    case TButton::kStateRollover:
        return checked ? 3 : 2;
    default:
        return -1;
    }
}

}  // namespace

TWindow* TButton::Create()
{
    return new TButton();
}

TButton::TButton() : TLayeredWindow(kButtonLayers)
{
    SelectLayer(0);
}

TButton::~TButton()
{
    // No state change here: a button that goes plays no sound.
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RemoveMouseListener(this);
}

bool TButton::OnAttach()
{
    SetState(kStateUp);
    return true;
}

void TButton::PostInit(TWindowStyle& style)
{
    TWindow::PostInit(style);
    // Init left all layers selected; announcing the up state picks its single layer again.
    SetState(kStateUp);
}

void TButton::Init(TWindowStyle& style)
{
    TWindow::Init(style);
    TString clickSound = style.GetString("sound", TString());
    TString rolloverSound = style.GetString("rolloversound", TString());
    TString mask = style.GetString("mask", TString());
    // The type comes before "on" and the pictures: SetChecked needs it to know a radio button,
    // ReadPictures to know how many pictures to read.
    SetType(style.GetInt("type", kPushButton));
    float scale = float(style.GetNumber("scale", 1.0));
    uint32_t options = 0;
    if (style.GetBool("sendToParent", false))
        options |= kOptionSendToParent;
    if (style.GetBool("beginGroup", false))
        options |= kOptionBeginGroup;
    if (style.GetBool("close", false))
        options |= kOptionClose;
    if (style.GetBool("default", false))
        options |= kOptionDefault;
    if (style.GetBool("cancel", false))
        options |= kOptionCancel;
    // A button that starts a group and is on must release only its own
    // group: the group starts here before it is checked.
    if (options & kOptionBeginGroup)
        mFlags |= kWindowGroupStart;
    if (style.GetBool("on", false))
        SetChecked(true);
    SetOptions(options);
    if (!clickSound.IsEmpty())
        SetSound(kClickSound, clickSound);
    if (!rolloverSound.IsEmpty())
        SetSound(kRolloverSound, rolloverSound);
    if (!mask.IsEmpty())
        SetMask(TTexture::Get(mask, 0));
    ReadPictures(style, scale);
    if (TLuaFunction* command = style.GetFunction("command")) {
        lua_State* L = command->GetState();
        // The value is pushed only for the test and popped again to keep the Lua stack balanced.
        // The wrapper then belongs to the LuaAction or is deleted here.
        command->Push();
        bool isFunction = lua_isfunction(L, -1);
        lua_pop(L, 1);
        // Anything else would fail in the script's coroutine at every click.
        if (isFunction) {
            SetAction(new LuaAction(command));
        } else {
            DebugLog("TButton '%s': its command is not a function", GetName().CStr());
            delete command;
        }
    }
    // Children added while all layers are selected enter every layer's list, so they stay visible
    // whichever picture is shown.
    SelectLayer(kAllLayers);
}

void TButton::ReadPictures(TWindowStyle& style, float scale)
{
    // The table wrapper belongs to this method, which deletes it at the end.
    TLuaTable* graphics = style.GetTable("graphics");
    if (!graphics)
        return;
    unsigned flags = (style.GetBool("hflip", false) ? unsigned(kDrawSpecHFlip) : 0u) |
                     (style.GetBool("vflip", false) ? unsigned(kDrawSpecVFlip) : 0u);
    bool rotate = style.GetBool("rotate", false);
    int count = mType == kPushButton ? 3 : 4;
    TImage* picture = nullptr;
    for (int i = 0; i < count; ++i) {
        // Lua counts from 1 and the layers from 0: entry 3 becomes "image2" in layer 2.
        TString name = graphics->GetStringAt(i + 1);
        if (!name.IsEmpty()) {
            // A picture that cannot be loaded leaves its layer empty.
            picture = new TImage(true);
            picture->SetName(TString::Format("image%d", i));
            picture->SetDrawFlags(flags);
            // Set before the texture, so that SetTexture sizes the image with the turn already
            // known.
            picture->SetRotated(rotate);
            picture->SetTexture(TTexture::Get(name, 0), scale);
            // SetTexture leaves the opaque flag as it is, and a new image counts as opaque.
            // SetAlpha works the flag out again, so a picture with an alpha channel loses it.
            picture->SetAlpha(1.0f);
        }
        // AddChild files the picture under the layer selected here.
        SelectLayer(uint32_t(i));
        // An empty entry shows the previous picture in its layer too.
        if (picture && !AddChild(picture, true) && !picture->GetParent())
            delete picture;
    }
    FitToChildren();
    delete graphics;
}

// States ------------------------------------------------------------------------

void TButton::SetState(int state)
{
    // The new state is stored before it is announced, so an override of OnStateChanged already
    // reads it from GetState. Announcing an unchanged state is useful too: it refreshes the
    // picture after a change of mChecked.
    int old = mState;
    mState = state;
    OnStateChanged(state, old);
}

void TButton::OnStateChanged(int newState, int oldState)
{
    // The state doubles as the sound slot. Going from up to rollover plays slot 2 and from pressed
    // to up slot 0; entering pressed is silent, because slot 1 holds the click sound. An unchanged
    // state and a change out of clicked are silent as well.
    bool hasSlot = newState == kStateUp || newState == kStateRollover;
    if (newState != oldState && hasSlot && oldState != kStateClicked) {
        const std::shared_ptr<TSound>& sound = mSounds[size_t(newState)];
        if (sound && (mFlags & kWindowVisible))
            sound->Play(false);
    }
    int layer = LayerOf(mType, newState, mChecked);
    if (layer >= 0)
        SelectLayer(uint32_t(layer));
}

// Keeps the low four bits with their sign: 17 becomes 1 and 15 becomes -1. For a result outside
// the three types LayerOf gives no layer, so state changes leave the picture alone.
void TButton::SetType(int type)
{
    // A signed four-bit field.
    mType = (type & 0xF) >= 8 ? (type & 0xF) - 16 : type & 0xF;
}

void TButton::SetOptions(uint32_t scriptBits)
{
    // Init has set this flag already; here it serves callers that pass the bit directly.
    if (scriptBits & kOptionBeginGroup)
        mFlags |= kWindowGroupStart;
    mSendToParent = mSendToParent || (scriptBits & kOptionSendToParent);
    mClose = mClose || (scriptBits & kOptionClose);
    mDefault = mDefault || (scriptBits & kOptionDefault);
    mCancel = mCancel || (scriptBits & kOptionCancel);
}

void TButton::SetAction(Action* action)
{
    mAction.reset(action);
}

void TButton::SetSound(int slot, const TString& name)
{
    // Slots outside 0 to 2 are ignored. Init fills only the click and rollover slots, so the up
    // state stays silent until a caller sets slot 0.
    if (slot < 0 || slot > kRolloverSound)
        return;
    mSounds[size_t(slot)] = TSound::Get(name, true, 0);
}

// Checked state -----------------------------------------------------------------

void TButton::ToggleChecked()
{
    // Unlike SetChecked this does not release a radio group. A button that is up moves from layer
    // 0 to layer 1, or back.
    mChecked = !mChecked;
    SetState(mState);
}

void TButton::SetChecked(bool on)
{
    // The others of the group go off before this one goes on. Switching a radio button off, or on
    // without a parent, leaves the others alone.
    if (mType == kRadioButton && on && mParent)
        ReleaseGroup();
    mChecked = on;
    SetState(mState);
    InvalidateTree();
}

// The label ---------------------------------------------------------------------

TText* TButton::FindLabel()
{
    return WindowCast<TText>(FindChild("label", -1));
}

TString TButton::GetLabel()
{
    // Without a label window the text reads as empty, and SetLabel does nothing.
    TText* label = FindLabel();
    return label ? label->GetText() : TString();
}

void TButton::SetLabel(const TString& text)
{
    if (TText* label = FindLabel())
        label->SetText(text);
}

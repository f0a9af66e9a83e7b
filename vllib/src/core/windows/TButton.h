// TButton: the push, toggle and radio button (script type "Button"). A
// layered window with one layer per picture: up, pressed, rollover and, for
// toggle and radio buttons, checked rollover (a checked button shows its
// pressed picture while up). It follows the mouse as a mouse listener,
// takes clicks only inside an optional click mask, plays a sound on entering
// the up and rollover states and a click sound, and on a click posts
// kButtonPress named after itself, closes its modal when it is a close
// button and runs its action (native, or the script function of "command").
#pragma once

#include "core/windows/TLayeredWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

class TLuaFunction;
class TSound;
class TText;
class TTexture;

class TButton : public TLayeredWindow {
    VL_WINDOW_IDENTITY(TButton, TLayeredWindow)

public:
    // Button types.
    enum Type : int {
        kPushButton = 0,
        kToggleButton = 1,
        kRadioButton = 2,
    };
    // States; kClicked is announced to OnStateChanged but never stored.
    enum State : int {
        kStateUp = 0,
        kStatePressed = 1,
        kStateRollover = 2,
        kStateClicked = 3,
    };
    // The option bits that scripts give SetOptions.
    enum ScriptOption : uint32_t {
        kOptionBeginGroup = 1,
        kOptionSendToParent = 2,
        kOptionClose = 4,
        kOptionDefault = 8,
        kOptionCancel = 16,
    };
    // Sound slots.
    enum SoundSlot : int {
        kUpSound = 0,
        kClickSound = 1,
        kRolloverSound = 2,
    };

    // What a press runs besides posting its message.
    class Action {
    public:
        virtual ~Action() = default;
        virtual void Execute(TButton* button) = 0;
    };
    // A script function, run by the window script (or queued for it).
    class LuaAction : public Action {
    public:
        // Owns the function.
        explicit LuaAction(TLuaFunction* function);
        ~LuaAction() override;
        void Execute(TButton* button) override;

    private:
        TLuaFunction* mFunction;
    };

    // A push button, up, without options, action, sounds or mask; layer 0.
    TButton();
    // Leaves the mouse listeners and lets go of the action and the sounds.
    ~TButton() override;

    // Up again whenever the button joins the tree.
    bool OnAttach() override;
    // The name and placement, then "sound", "rolloversound", "mask", "type",
    // "scale", the options, "on", "graphics" (with "hflip", "vflip" and
    // "rotate") and "command".
    void Init(TWindowStyle& style) override;
    void PostInit(TWindowStyle& style) override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;
    bool OnMouseLeave() override;

    // The click: click state, click sound, press, then the checked state.
    // Whether the button stays active for the mouse (still in the tree and
    // its modal still the top one).
    virtual bool DoClick();
    // The state's sound and picture.
    virtual void OnStateChanged(int newState, int oldState);
    // Stores the state and announces it (also when it does not change).
    virtual void SetState(int state);

    int GetType() const { return mType; }
    int GetState() const { return mState; }
    void SetType(int type);
    // Adds script option bits; options are never cleared.
    void SetOptions(uint32_t scriptBits);
    bool IsChecked() const { return mChecked; }
    bool IsDefault() const { return mDefault; }
    bool IsCancel() const { return mCancel; }
    bool IsClose() const { return mClose; }
    bool SendsToParent() const { return mSendToParent; }
    // Checking a radio button releases the other buttons of its group.
    void SetChecked(bool on);
    void ToggleChecked();

    // Replaces (and deletes) the action; null removes it.
    void SetAction(Action* action);
    Action* GetAction() const { return mAction.get(); }
    // The sound of a slot (0 to 2) from its name, preloaded, in group 0.
    void SetSound(int slot, const TString& name);
    const std::shared_ptr<TSound>& GetSound(int slot) const { return mSounds[size_t(slot)]; }
    // A copy of the texture's pixels becomes the click mask; a texture that
    // is missing or cannot be locked changes nothing.
    void SetMask(const std::shared_ptr<TTexture>& texture);
    bool HasMask() const { return !mMask.empty(); }

    // The text of the "label" text window inside the button.
    TString GetLabel();
    void SetLabel(const TString& text);

    // The button's command: the close message, kButtonPress and the action.
    // True when the button is no longer in the window tree afterwards.
    bool Press();

    // Whether the point (client coordinates) misses the clickable area: out
    // of the rectangle or on a dark pixel of the mask. A miss first ends the
    // button's tracking of the mouse.
    bool MissesClickArea(const TPoint& point);
    // Whether a press at the point (client coordinates) would be the
    // button's: inside the rectangle and, with a mask, on a light pixel of it.
    bool TakesClickAt(const TPoint& point) const;

private:
    void ReadPictures(TWindowStyle& style, float scale);
    // The mask pixel that a point tests; false when the point maps outside the mask.
    bool MaskPixelAt(const TPoint& point, uint32_t& pixel) const;
    // Releases the other radio buttons of this button's group.
    void ReleaseGroup();
    // Whether the window is under the root screen window.
    bool IsInTree() const;
    TText* FindLabel();

    int mType = kPushButton;
    int mState = kStateUp;
    bool mSendToParent = false;
    bool mChecked = false;
    bool mClose = false;
    bool mDefault = false;
    bool mCancel = false;
    std::unique_ptr<Action> mAction;
    std::shared_ptr<TSound> mSounds[3];
    std::vector<uint32_t> mMask;
    int mMaskWidth = 0;
    int mMaskHeight = 0;
};

// TWindow: the node of the window tree from which every screen, dialog and
// widget is built. A window has a parent, an owned list of children (the
// first is the front-most: hit first, drawn last), a rectangle in its
// parent's client coordinates, a name, flags and a run-wide identifier. It
// draws itself and its children, answers hit tests, takes input events and
// messages through its virtual operations and can own one timer task.
//
// Windows are deleted through TWindowManager::DeleteLater while the tree is
// in use, never from inside their own handlers.
#pragma once

#include "core/base/ClassId.h"
#include "core/base/Geometry.h"
#include "core/base/TString.h"

#include <cstdint>
#include <vector>

class TMessage;
class TModalWindow;
class TWindow;
class TWindowAnim;
class TWindowSpider;
class TWindowStyle;
struct TPlatformEvent;

enum TWindowFlags : uint32_t {
    // The low byte: fixed by the window's class and options.
    kWindowModal = 0x001,       // a modal layer: messages stop bubbling here
    kWindowFocusable = 0x002,   // a press gives it the keyboard focus
    kWindowToTexture = 0x004,   // takes part in the render-target pass
    kWindowGroupStart = 0x008,  // first button of a radio group
    // The high byte: state, the only part that SetFlags changes.
    kWindowVisible = 0x100,    // shown and enabled: drawn, hit, given events
    kWindowInTexture = 0x400,  // drawn into the render target this frame
    kWindowOpaque = 0x800,     // paints every pixel of its rectangle
};

// Placement codes of window descriptions: a position of kCenter plus an
// offset centres the window in its parent; kMax minus a distance measures
// from the parent's far edge (as a size: reaches to the far edge less a margin).
enum TWindowPlacement : int {
    kCenter = 80000,
    kMax = 160000,
};

// One axis of the placement rules: where a window of the given size goes
// for a position value in a parent of the given size. The alignment bits of
// the axis make the position name the window's centre (1) or far edge (2);
// without hasAlign a negative position counts from the far edge.
enum : int {
    kAxisAlignCenter = 1,
    kAxisAlignFar = 2,
};
int ResolvePlacementPosition(int position, int size, int parentSize, bool hasParent, int axisAlign, bool hasAlign);

// A window class's factory, which is also its class identity: it makes a
// new instance with the default constructor. Every window class identity
// has this type; an abstract class's identity returns itself instead.
using TWindowFactory = TWindow* (*)();

// Declares the identity of a window class that scripts cannot create by
// type name: its ClassId function is its identity, and calling it returns
// that identity rather than a window.
#define VL_ABSTRACT_WINDOW_IDENTITY(Class, Base)                                                  \
public:                                                                                           \
    static TWindow* ClassId()                                                                     \
    {                                                                                             \
        return static_cast<TWindow*>(const_cast<void*>(ClassIdOf(&Class::ClassId)));              \
    }                                                                                             \
    const char* GetClassName() const override { return #Class; }                                  \
    bool IsKindOf(TClassId id) const override { return id == ClassId() || Base::IsKindOf(id); }

// Declares the identity of a window class that scripts can create by type
// name: its factory Create (which the class defines) is its identity.
#define VL_WINDOW_IDENTITY(Class, Base)                                                           \
public:                                                                                           \
    static TWindow* Create();                                                                     \
    static TClassId ClassId() { return ClassIdOf(&Class::Create); }                               \
    const char* GetClassName() const override { return #Class; }                                  \
    bool IsKindOf(TClassId id) const override { return id == ClassId() || Base::IsKindOf(id); }

class TWindow {
public:
    // The factory that scripts create windows of the type "Window" with; it
    // is also the class identity.
    static TWindow* Create();
    static TClassId ClassId() { return ClassIdOf(&TWindow::Create); }

    TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // The virtual operations, in their fixed order. The bool results of
    // OnMessage to OnMouseHover tell whether the event was consumed.
    virtual const char* GetClassName() const { return "TWindow"; }
    virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }
    // Clears the timer's window, withdraws the window from its modal's
    // covering set, deletes every child and makes the manager forget it. It
    // does not leave its parent's list: a window is removed first, unless
    // the parent itself is being destroyed.
    virtual ~TWindow();
    // Runs when the window is put into the tree; false refuses.
    virtual bool OnAttach() { return true; }
    virtual bool Reserved4() { return false; }
    // The name and the placement from the window's description.
    virtual void Init(TWindowStyle& style);
    // After the children were built: "fit" grows the window around them,
    // then the placement is applied again (it may need the size).
    virtual void PostInit(TWindowStyle& style);
    // Draws in client coordinates, (0, 0) at the window's left-top corner.
    virtual void Draw() {}
    // Runs after the children were drawn.
    virtual void PostDraw() {}
    // Puts a new child in front of its siblings (one already in the list
    // keeps its place); with attach, a child whose OnAttach refuses is taken
    // out again and the result is false.
    virtual bool AddChild(TWindow* child, bool attach);
    virtual void RemoveChild(TWindow* child);
    // On every descendant of a popped modal.
    virtual void OnModalPopped() {}
    virtual void SetScale(float scale, int mode) {}
    virtual bool OnMessage(TMessage* message) { return false; }
    // False ends the timer task.
    virtual bool OnTimer() { return false; }
    virtual bool OnMouseDown(const TPoint& point) { return false; }
    // Codes: 0 right up, 1 right down, 2 middle up, 3 middle down, 4 and 5
    // the extra buttons down, 6 wheel away, 7 wheel toward.
    virtual bool OnMouseButton(const TPoint& point, int code) { return false; }
    virtual bool OnMouseUp(const TPoint& point) { return false; }
    virtual bool OnMouseMove(const TPoint& point) { return false; }
    virtual bool OnMouseLeave() { return false; }
    virtual bool Reserved20() { return false; }
    virtual bool OnChar(uint8_t character) { return false; }
    // One character as UTF-8.
    virtual bool OnCharText(const TString& text) { return false; }
    // Modifier bits: shift 1, ctrl 2, alt 4, extended key 8.
    virtual bool OnKeyDown(uint8_t key, int modifiers) { return false; }
    virtual bool OnKeyUp(uint8_t key) { return false; }
    // Asks the window manager's hover handler.
    virtual bool OnMouseHover(const TPoint& point);
    virtual void OnSetFocus(TWindow* previous) {}
    virtual void Reserved27(int value) {}

    // Geometry. Rectangles are in the parent's client coordinates (a root's
    // in screen coordinates); right and bottom are exclusive.
    const TRect& GetRect() const { return mRect; }
    int GetWidth() const { return mRect.Width(); }
    int GetHeight() const { return mRect.Height(); }
    TRect GetClientRect() const { return TRect(0, 0, GetWidth(), GetHeight()); }
    TRect GetScreenRect() const;
    TPoint ClientToScreen(const TPoint& point) const;
    TPoint ScreenToClient(const TPoint& point) const;
    TPoint ClientToParent(const TPoint& point) const;
    TPoint ParentToClient(const TPoint& point) const;
    // Keeps the size; the tree is drawn again at the next frame.
    void MoveTo(int x, int y);
    // Keeps the left-top corner; then tells the window's modal whether the
    // window now covers the screen.
    void Resize(int width, int height);

    // Flags: SetFlags changes bits 8 to 15 only.
    uint32_t GetFlags() const { return mFlags; }
    void SetFlags(uint32_t flags);

    // Identity within the tree.
    TWindow* GetParent() const { return mParent; }
    // The previous parent.
    TWindow* SetParent(TWindow* parent);
    TString GetName() const { return mName; }
    void SetName(const TString& name) { mName = name; }
    uint32_t GetId() const { return mId; }
    // The id as "%8x": unique among the windows of the run.
    TString GetIdString() const;

    // The tree.
    const std::vector<TWindow*>& GetChildren() const { return mChildren; }
    // 0 behind all siblings, 1 in front of them, 2 one place nearer the
    // front, 3 one place nearer the back; other modes as 0.
    void SetZOrder(int mode);
    // This window or the first descendant (front to back, depth first) of
    // that name, searching depth levels down (negative: without limit).
    TWindow* FindChild(const TString& name, int depth);
    // Process on each direct child, front to back (backwards: in the order
    // they were added) until it returns false; it may remove the current child.
    void VisitChildren(TWindowSpider& spider, bool backwards);
    // Removes every child and hands it to the window manager's DeleteLater.
    void DeleteChildren();
    // Grows the window to hold every direct child.
    void FitToChildren();
    // The nearest modal ancestor (not the window itself), or null.
    TModalWindow* GetModal() const;
    // A modal answers with its own visibility; any other window is shown when
    // it and its ancestors up to the nearest modal are visible, and never
    // without a modal ancestor.
    bool IsShown() const;

    // Hit testing, in this window's client coordinates: the front-most shown
    // child under the point (the window itself when there is none), and the
    // deepest shown window under it.
    TWindow* ChildAt(const TPoint& point);
    TWindow* HitTest(const TPoint& point, int depth = -1);

    // Draws the window and its non-modal children, clipped to the window and
    // the renderer's clip rectangle. Pass 0 draws everything, pass 1 the
    // render-target windows, pass 2 the rest after a render-target pass.
    // Whether the window took part.
    bool DrawTree(int pass);

    // Input and messages.
    // Hands the event to this window's operation for its type and, while it
    // is not consumed, on to the windows behind it and to its parent, up to
    // the nearest modal. A left-button press moves the keyboard focus on the
    // way unless focusGiven is set.
    bool HandleEvent(const TPlatformEvent& event, bool focusGiven = false);
    // Delivers the message at once, from this window up to its nearest
    // modal, then to that modal's focus window and the window script.
    // Takes ownership.
    void SendMessage(TMessage* message);

    // The timer: a task on the task list and clock of the window's modal,
    // made on first use; null (with a log line) outside any modal.
    TWindowAnim* GetTimer();
    // Wakes OnTimer after the delay; see TAnimTask::SetDelay.
    void SetTimer(uint32_t delay, bool repeat, bool fromNow, bool catchUp);
    // Detaches the task from the window and returns it (the task then ends).
    TWindowAnim* ReleaseTimer();

protected:
    TWindow* mParent = nullptr;
    std::vector<TWindow*> mChildren;  // owned; front-most first
    TRect mRect;
    TString mName;
    uint32_t mFlags = kWindowVisible;
    uint32_t mId;
    TWindowAnim* mTimer = nullptr;  // owned by the modal's task list

private:
    friend class TWindowAnim;

    // The placement keys of the description, applied to the rectangle.
    void ApplyPlacement(TWindowStyle& style);
    // The event to the operation for its type; whether it was consumed.
    bool DeliverEvent(const TPlatformEvent& event);
    // Where an unconsumed event goes next, with its point converted: a
    // shown sibling behind this window under the point, else the parent.
    TWindow* PassOn(TPlatformEvent& event);
    // Tells the window's modal whether the window covers it: opaque and of
    // the given size.
    void TellModalWhetherCovering(int coveredWidth, int coveredHeight);
};

// A new window of the class whose identity is given; null for no identity
// and for a class that scripts cannot create (its identity answers with
// itself).
TWindow* CreateWindowByIdentity(TClassId identity);

// The window as a T when it is of kind T, else null.
template <class T>
T* WindowCast(TWindow* window)
{
    return KindCast<T>(window);
}

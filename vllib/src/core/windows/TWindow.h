// TWindow: the node of the window tree. This holds the part that the
// platform's root screen needs (class identity, rectangle, name, flags,
// attach and draw); the window system builds the rest of the tree on it.
#pragma once

#include "core/base/ClassId.h"
#include "core/base/Geometry.h"
#include "core/base/TString.h"

#include <cstdint>

enum TWindowFlags : uint32_t {
    kWindowModal = 0x001,      // a modal layer
    kWindowFocusable = 0x002,
    kWindowToTexture = 0x004,  // takes part in the render-target pass
    kWindowVisible = 0x100,
    kWindowOpaque = 0x800,     // paints every pixel of its rectangle
};

class TWindow {
public:
    // The factory that scripts create windows of the type "Window" with; it
    // is also the class identity.
    static TWindow* Create();
    static TClassId ClassId() { return ClassIdOf(&TWindow::Create); }
    virtual const char* GetClassName() const { return "TWindow"; }
    virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }

    TWindow();
    virtual ~TWindow() = default;
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // Runs when the window is put into the tree; false refuses.
    virtual bool OnAttach() { return true; }
    // Draws the window itself, inside a frame.
    virtual void Draw() {}

    // Keeps the left-top corner; the tree is drawn again at the next frame.
    void Resize(int width, int height);
    void SetName(const TString& name) { mName = name; }
    const TString& GetName() const { return mName; }
    const TRect& GetRect() const { return mRect; }
    int GetWidth() const { return mRect.Width(); }
    int GetHeight() const { return mRect.Height(); }
    uint32_t GetFlags() const { return mFlags; }
    uint32_t GetId() const { return mId; }
    // The id as "%8x": unique among the windows of the run.
    TString GetIdString() const;

protected:
    TRect mRect;
    TString mName;
    uint32_t mFlags = kWindowVisible;
    uint32_t mId;
};

// The window as a T when it is of kind T, else null.
template <class T>
T* WindowCast(TWindow* window)
{
    return KindCast<T>(window);
}

// The window tree without a running platform: identities, flags, child
// order, searching, visibility, hit tests and class identities.
#include "core/windows/TModalWindow.h"
#include "core/windows/TScreen.h"
#include "core/windows/TWindow.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowSpider.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The rectangle is given by its edges: TRect(25, 25, 75, 75) makes a window of 50 by 50 at 25,25.
// The caller receives a new window and usually hands it to a parent.
TWindow* Named(const char* name, TRect rect = TRect())
{
    auto* window = new TWindow;
    window->SetName(name);
    window->Resize(rect.Width(), rect.Height());
    window->MoveTo(rect.left, rect.top);
    return window;
}

// Front first and without separators, so one-letter names read as a word: "ba" means that b is in
// front of a.
std::string Order(const TWindow& parent)
{
    std::string names;
    for (TWindow* child : parent.GetChildren())
        names += child->GetName().CStr();
    return names;
}

// A window whose attachment can be refused.
class Refusing : public TWindow {
public:
    bool OnAttach() override { return false; }
};

TEST(WindowIdentity, IdsCountFromZeroInEveryRun)
{
    // A fresh process: the counter starts with the program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a process of its own, where no other test has used up ids. Its verdict has
    // to come back as the exit code, 0 for success. Eleven windows are the fewest that reach id
    // 10, the first whose hexadecimal text, "a", differs from the decimal one.
    EXPECT_EXIT(
        {
            std::vector<std::unique_ptr<TWindow>> windows;
            for (int i = 0; i < 11; ++i)
                windows.push_back(std::make_unique<TWindow>());
            bool ok = windows[0]->GetIdString() == "       0" && windows[1]->GetIdString() == "       1" &&
                      windows[10]->GetIdString() == "       a" && windows[10]->GetId() == 10;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(WindowIdentity, EveryWindowTakesTheNextId)
{
    TWindow first;
    TWindow second;
    // This holds only because nothing else creates a window between the two declarations.
    EXPECT_EQ(second.GetId(), first.GetId() + 1);
    EXPECT_EQ(second.GetIdString(), TString::Format("%8x", second.GetId()));
}

TEST(WindowIdentity, ClassesAcceptTheirOwnAndTheirBasesIdentities)
{
    TWindow window;
    TModalWindow modal;
    TScreen screen;
    // The flags say which identities each object accepts. A class accepts its own and those of its
    // bases, so the screen, which is also a modal window, accepts all three, and the plain window
    // just one.
    struct Case {
        TWindow* window;
        const char* name;
        bool window_, modal_, screen_;
    } cases[] = {
        {&window, "TWindow", true, false, false},
        {&modal, "TModalWindow", true, true, false},
        {&screen, "TScreen", true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.window->GetClassName(), c.name);
        EXPECT_EQ(c.window->IsKindOf(TWindow::ClassId()), c.window_) << c.name;
        EXPECT_EQ(c.window->IsKindOf(TModalWindow::ClassId()), c.modal_) << c.name;
        EXPECT_EQ(c.window->IsKindOf(TScreen::ClassId()), c.screen_) << c.name;
        EXPECT_EQ(WindowCast<TModalWindow>(c.window) != nullptr, c.modal_) << c.name;
    }
    // A null pointer can be cast without a check before it and stays null.
    EXPECT_EQ(WindowCast<TWindow>(nullptr), nullptr);
}

TEST(WindowIdentity, OnlyClassesWithAFactoryAreCreatedByIdentity)
{
    TWindowManager manager;
    // The caller owns the created window. Classes without a factory, and a null identity, give
    // null instead.
    std::unique_ptr<TWindow> made(manager.CreateByClassId(TWindow::ClassId()));
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->GetClassName(), "TWindow");
    EXPECT_EQ(manager.CreateByClassId(TModalWindow::ClassId()), nullptr);
    EXPECT_EQ(manager.CreateByClassId(TScreen::ClassId()), nullptr);
    EXPECT_EQ(manager.CreateByClassId(nullptr), nullptr);
}

TEST(WindowFlags, SetFlagsChangesTheHighByteOnly)
{
    TModalWindow modal;
    // A modal window starts with its modal and focusable bits in the low byte. SetFlags replaces
    // the high byte and keeps these, so even SetFlags(0) leaves them set.
    modal.SetFlags(kWindowOpaque | kWindowVisible);
    EXPECT_EQ(modal.GetFlags(), uint32_t(kWindowModal | kWindowFocusable | kWindowVisible | kWindowOpaque));
    modal.SetFlags(0);
    EXPECT_EQ(modal.GetFlags(), uint32_t(kWindowModal | kWindowFocusable));
    // Low-byte bits of the argument and bits above 15 are dropped.
    TWindow window;
    // In 0x12345 the leading 1 is bit 16 and 45 is the low byte; both are dropped and 0x2300
    // remains. The low byte of a plain window is zero, so no older bit is added.
    window.SetFlags(0x12345u | kWindowToTexture | kWindowModal);
    EXPECT_EQ(window.GetFlags(), 0x2300u);
}

TEST(WindowTree, TheLastChildAddedIsTheFrontMost)
{
    TModalWindow root;
    root.Resize(100, 100);
    // The two squares overlap from 25 to 50. Point 30,30 lies in both, 10,10 only in a, and 90,90
    // in neither, which leaves the root itself.
    TWindow* a = Named("a", TRect(0, 0, 50, 50));
    TWindow* b = Named("b", TRect(25, 25, 75, 75));
    EXPECT_TRUE(root.AddChild(a, true));
    EXPECT_TRUE(root.AddChild(b, true));
    EXPECT_EQ(Order(root), "ba");
    EXPECT_EQ(a->GetParent(), &root);
    // Where both overlap, the front-most wins.
    EXPECT_EQ(root.HitTest(TPoint{30, 30}), b);
    EXPECT_EQ(root.HitTest(TPoint{10, 10}), a);
    EXPECT_EQ(root.HitTest(TPoint{90, 90}), &root);
    // A child already in the list keeps its place.
    EXPECT_TRUE(root.AddChild(a, false));
    // Adding a again neither moved it to the front nor listed it twice.
    EXPECT_EQ(Order(root), "ba");
}

TEST(WindowTree, AWindowAddedToAnotherParentLeavesTheFirst)
{
    TWindow first;
    TWindow second;
    TWindow* child = Named("child");
    first.AddChild(child, false);
    // The second AddChild takes the child out of its old parent's list, so callers need no
    // RemoveChild first. A window is never in two lists.
    second.AddChild(child, false);
    EXPECT_TRUE(first.GetChildren().empty());
    EXPECT_EQ(Order(second), "child");
    EXPECT_EQ(child->GetParent(), &second);
}

TEST(WindowTree, ARefusedAttachmentLeavesNoTrace)
{
    TModalWindow root;
    // A refused window stays with the caller, so the test keeps it in a unique_ptr.
    auto child = std::make_unique<Refusing>();
    EXPECT_FALSE(root.AddChild(child.get(), true));
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_TRUE(root.GetChildren().empty());
    // Without attaching, OnAttach is not asked.
    EXPECT_TRUE(root.AddChild(child.get(), false));
    // The unique_ptr still owns the child, so it is taken out of the root's list before both go
    // away.
    root.RemoveChild(child.get());
    EXPECT_EQ(child->GetParent(), nullptr);
}

TEST(WindowTree, ZOrderMovesWithinTheSiblings)
{
    // Mode 1 moves to the front, 0 to the end, 2 one place forward and 3 one place back. From
    // "abc", b with mode 2 gives "bac" and with mode 3 "acb". At either end a single step changes
    // nothing.
    struct Case {
        const char* moved;
        int mode;
        const char* order;
    } cases[] = {
        {"c", 1, "cab"}, {"a", 0, "bca"}, {"b", 0, "acb"}, {"b", 2, "bac"}, {"b", 3, "acb"},
        {"a", 2, "abc"},  // already the first
        {"c", 3, "abc"},  // already the last
        {"a", 9, "bca"},  // any other mode: to the end
    };
    for (const Case& c : cases) {
        // A new parent for every case, so one move does not change the starting order of the next.
        TWindow parent;
        // The last one added is in front, so adding c, b, a gives the order "abc".
        for (const char* name : {"c", "b", "a"})
            parent.AddChild(Named(name), false);
        ASSERT_EQ(Order(parent), "abc");
        parent.FindChild(c.moved, 1)->SetZOrder(c.mode);
        EXPECT_EQ(Order(parent), c.order) << c.moved << " mode " << c.mode;
    }
}

TEST(WindowTree, FindChildSearchesAsDeepAsAsked)
{
    TWindow root;
    root.SetName("root");
    TWindow* child = Named("child");
    TWindow* grandchild = Named("grandchild");
    TWindow* great = Named("great");
    root.AddChild(child, false);
    child->AddChild(grandchild, false);
    grandchild->AddChild(great, false);
    root.AddChild(Named("sibling"), false);
    // Depth 0 looks at the window itself only, and each further level adds one generation: "great"
    // is three below the root, so 2 misses it and 3 finds it. -1 searches without a limit.
    struct Case {
        const char* name;
        int depth;
        TWindow* found;
    } cases[] = {
        {"root", 0, &root}, {"child", 0, nullptr},  {"child", 1, child},   {"great", 2, nullptr},
        {"great", 3, great}, {"great", -1, great},  {"missing", -1, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root.FindChild(c.name, c.depth), c.found) << c.name << " " << c.depth;
}

TEST(WindowTree, VisitingMayRemoveTheCurrentChild)
{
    // The visitor unlinks and deletes the very window it was given, so the walk must not read that
    // window or its place in the list after Process returns. The name is saved before the delete.
    class Remover : public TWindowSpider {
    public:
        bool Process(TWindow* window) override
        {
            mSeen += window->GetName().CStr();
            window->GetParent()->RemoveChild(window);
            delete window;
            return true;
        }
        std::string mSeen;
    };
    TWindow parent;
    for (const char* name : {"c", "b", "a"})
        parent.AddChild(Named(name), false);
    Remover backwards;
    // The list reads "abc" from the front, and passing true walks it from the back.
    parent.VisitChildren(backwards, true);
    EXPECT_EQ(backwards.mSeen, "cba");  // in the order they were added
    EXPECT_TRUE(parent.GetChildren().empty());
}

TEST(WindowTree, ShownNeedsEveryAncestorUpToTheModal)
{
    TModalWindow modal;
    TWindow* parent = Named("parent", TRect(0, 0, 50, 50));
    TWindow* child = Named("child", TRect(0, 0, 10, 10));
    modal.AddChild(parent, false);
    parent->AddChild(child, false);
    EXPECT_TRUE(child->IsShown());
    // The child's own visible flag is untouched; it is hidden because its parent is.
    parent->SetFlags(0);
    EXPECT_FALSE(child->IsShown());
    // The point lies inside both windows, but a hidden parent is skipped with everything in it, so
    // the modal itself is hit.
    EXPECT_EQ(modal.HitTest(TPoint{5, 5}), &modal);
    parent->SetFlags(kWindowVisible);
    modal.SetFlags(0);
    // A modal answers for itself; the windows inside it for the chain up to
    // and including it.
    EXPECT_FALSE(modal.IsShown());
    EXPECT_FALSE(child->IsShown());
    // The check stops at the first modal it meets, starting with the window itself. The nested
    // modal is therefore shown although the outer one is hidden.
    TModalWindow* nested = new TModalWindow;
    child->AddChild(nested, false);
    EXPECT_TRUE(nested->IsShown());
    // A new window has its visible flag set, but without a modal above it there is nothing it
    // could be shown in.
    TWindow loose;
    EXPECT_FALSE(loose.IsShown());
}

TEST(WindowTree, ScreenRectanglesAddTheAncestorsPositions)
{
    TModalWindow root;
    root.MoveTo(5, 7);
    TWindow* parent = Named("parent", TRect(10, 20, 110, 120));
    TWindow* child = Named("child", TRect(3, 4, 13, 14));
    root.AddChild(parent, false);
    parent->AddChild(child, false);
    // The left edge is 5 + 10 + 3 = 18 and the top 7 + 20 + 4 = 31, with the size of 10 by 10
    // unchanged. The root's own position counts too.
    EXPECT_EQ(child->GetScreenRect(), TRect(18, 31, 28, 41));
    EXPECT_EQ(child->ClientToScreen(TPoint{1, 1}).x, 19);
    EXPECT_EQ(child->ScreenToClient(TPoint{18, 31}).y, 0);
    // Conversions to and from the parent use the window's own position alone, 3,4 here.
    EXPECT_EQ(child->ClientToParent(TPoint{0, 0}).x, 3);
    EXPECT_EQ(child->ParentToClient(TPoint{3, 4}).y, 0);
    // The deepest shown window under a point, in the root's client coordinates.
    EXPECT_EQ(root.HitTest(TPoint{14, 25}), child);
}

TEST(WindowTree, FitToChildrenOnlyGrows)
{
    TWindow window;
    window.Resize(40, 300);
    window.AddChild(Named("a", TRect(10, 10, 120, 50)), false);
    window.AddChild(Named("b", TRect(-5, 60, 30, 90)), false);
    // The width grows from 40 to 120, the right edge of a. The height stays at 300, since the
    // lowest child ends at 90. The -5 of b neither moves the window nor adds to its width.
    window.FitToChildren();
    EXPECT_EQ(window.GetRect(), TRect(0, 0, 120, 300));
}

}  // namespace

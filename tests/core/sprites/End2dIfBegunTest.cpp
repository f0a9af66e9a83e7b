// The scope guard that ends only a 2D block that its routine began.
#include "core/sprites/End2dIfBegun.h"

#include "platform/renderer/RendererRig.h"

namespace {

using End2dIfBegunTest = RendererTest;

TEST_F(End2dIfBegunTest, EndsTheBlockItBegan)
{
    OpenWindow();
    ASSERT_TRUE(Renderer().BeginDraw(false));
    {
        // The guard takes the result of Begin2d and ends the block in its destructor; the inner
        // braces make that happen before the next check.
        End2dIfBegun block(Renderer().Begin2d());
        EXPECT_TRUE(block.Begun());
        EXPECT_TRUE(Renderer().InBegin2d());
    }
    EXPECT_FALSE(Renderer().InBegin2d());
    Renderer().EndDraw(false);
}

TEST_F(End2dIfBegunTest, LeavesAnEnclosingBlockOpenWhenItsBeginWasRefused)
{
    OpenWindow();
    ASSERT_TRUE(Renderer().BeginDraw(false));
    ASSERT_TRUE(Renderer().Begin2d());
    {
        // This Begin2d is refused because a block is already open. The guard holds false and does
        // nothing at its end, or it would close the outer block.
        End2dIfBegun inner(Renderer().Begin2d());
        EXPECT_FALSE(inner.Begun());
    }
    EXPECT_TRUE(Renderer().InBegin2d());
    EXPECT_TRUE(LogHas("Begin2d called when already in Begin2d state"));
    Renderer().End2d();
    Renderer().EndDraw(false);
}

TEST_F(End2dIfBegunTest, ReleaseEndsTheBlockOnceOnly)
{
    OpenWindow();
    ASSERT_TRUE(Renderer().BeginDraw(false));
    End2dIfBegun block(Renderer().Begin2d());
    block.Release();
    EXPECT_FALSE(Renderer().InBegin2d());
    // A new block opened by someone else survives the guard's end.
    ASSERT_TRUE(Renderer().Begin2d());
    // The first Release gave up the guard's claim, so this one does nothing although a block is
    // open again.
    block.Release();
    EXPECT_TRUE(Renderer().InBegin2d());
    Renderer().End2d();
    Renderer().EndDraw(false);
}

}  // namespace

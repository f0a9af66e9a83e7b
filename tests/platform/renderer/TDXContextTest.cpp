// The device context: desktop checks before any display call, device
// selection, the depth buffer, the failure flags and the chip rules.
#include "platform/renderer/RendererRig.h"

#include "platform/app/Settings.h"
#include "platform/renderer/TDXContext.h"

#include <regex>

namespace {

// Exercises device creation on a TDXContext of the fixture's own, apart from the one the renderer
// uses. A test shapes the emulated machine first, by its desktop, device list, video memory or
// injected faults, then calls Create and reads the flags, the log and the objects left behind. The
// same context is created again within a test, so what a failure leaves set for the next attempt
// is part of what is checked. The chip rules reach further and change a global setting and the
// renderer's handler.
class ContextTest : public RendererTest {
protected:
    bool Create(bool fullScreen, int width = 640, int height = 480)
    {
        return context.Create(nullptr, fullScreen, width, height, 32, CDisplay::kFlagAlways);
    }
    // The default of -1 does not trip the checks for too few colours, so tests about other matters
    // leave it alone.
    void SetDesktop(int width, int height, int colours = -1) { hardware->SetDesktop({width, height, 32, colours, 60}); }

    // A member of the derived class, so it is destroyed before the base destructor takes the
    // hardware away.
    TDXContext context;
};

TEST_F(ContextTest, WindowThatDoesNotFitFailsBeforeAnyDisplayCall)
{
    SetDesktop(1024, 768);
    // A trap: had Create got as far as making the driver, this fault would have left a "DX Error"
    // line. Its absence shows that the size check came first.
    hardware->Faults().Inject(DisplayCall::kCreateDriver, kErrGeneric);
    EXPECT_FALSE(Create(false, 1024, 768));
    EXPECT_FALSE(context.GetDirectDraw());
    EXPECT_FALSE(LogHas("DX Error"));
    hardware->Faults().ClearAll();
    EXPECT_TRUE(Create(true, 1024, 768));
    EXPECT_TRUE(context.GetDevice());
    EXPECT_TRUE(context.WindowDoesNotFit(1024, 768));
    // The window's frame takes 6 pixels across and 25 down: 1018 + 6 = 1024 and 743 + 25 = 768
    // just fit. One pixel more either way does not.
    EXPECT_FALSE(context.WindowDoesNotFit(1018, 743));
    EXPECT_TRUE(context.WindowDoesNotFit(1019, 743));
    EXPECT_TRUE(context.WindowDoesNotFit(1018, 744));
}

TEST_F(ContextTest, FewDesktopColoursRefuseWindowsOrEverything)
{
    // Twenty colours refuse a window but still allow full screen. Sixteen refuse both and mark the
    // desktop as palettized.
    SetDesktop(1280, 1024, 20);
    EXPECT_FALSE(Create(false));
    EXPECT_FALSE(context.mPalettizedDesktop);
    EXPECT_TRUE(Create(true));
    SetDesktop(1280, 1024, 16);
    EXPECT_FALSE(Create(true));
    EXPECT_TRUE(context.mPalettizedDesktop);
    EXPECT_EQ(context.mDesktopColours, 16);
}

TEST_F(ContextTest, ChipRulesReadTheDeviceDescription)
{
    struct Case {
        const char* description;
        bool brokenIndexed;
        bool expand;
    };
    // A chip number alone is not enough, as the NVIDIA row shows, and the 965 needs the word
    // Mobile. The SiS name has to match as a whole, so "Plus" at its end switches the rule off.
    const Case cases[] = {
        {"Intel(R) 82845G/GL/GE/PE/GV Graphics Controller", true, false},
        {"Intel 82810E", true, false},
        {"Mobile Intel(R) 965 Express Chipset Family", true, false},
        {"Intel(R) G965 Express", false, false},
        {"NVIDIA 82845", false, false},
        {"SiS Mirage 3 Graphics", false, true},
        {"SiS Mirage 3 Graphics Plus", false, false},
    };
    TDxDisplayHandler& handler = Handler();
    for (const Case& c : cases) {
        // Both switches outlive a row. Without this reset a rule met in one row would still look
        // met in the next.
        SetSetting("brokenindexedverts", "0");
        handler.SetExpandIndexedDraws(false);
        hardware->Identifier().description = c.description;
        ASSERT_TRUE(Create(false)) << c.description;
        EXPECT_EQ(IsEnabled("brokenindexedverts"), c.brokenIndexed) << c.description;
        EXPECT_EQ(handler.GetExpandIndexedDraws(), c.expand) << c.description;
    }
    // The log writes its line feeds as CR LF.
    EXPECT_TRUE(LogHas("Device identifier:  \r\n  Driver: 'vldisplay'\r\n  Description: 'SiS Mirage 3 Graphics "
                       "Plus'\r\n  Version: 10000:0\r\n  Vendor ID: 0 (0)\r\n"));
}

TEST_F(ContextTest, SmallTextureLimitFails)
{
    // Lowering the height alone is enough to fail the 1024 x 1024 demand. The driver made on the
    // way is given up together with the device.
    hardware->Devices()[0].maxTextureHeight = 512;
    EXPECT_FALSE(Create(false));
    EXPECT_TRUE(LogHas("TDXContext::Create - context does not support 1024x1024 textures! Failing!"));
    EXPECT_FALSE(context.GetDevice());
    EXPECT_FALSE(context.GetDirectDraw());
}

TEST_F(ContextTest, SoftwareDevicesServeOnlyInsideAHostWindow)
{
    hardware->Devices()[0].deviceCaps = 0;
    EXPECT_FALSE(Create(false));
    EXPECT_TRUE(LogHas("TDXContext::Create failed! Could not find a hardware renderer."));
    environment.embedded = true;
    EXPECT_TRUE(Create(false));
    EXPECT_FALSE(context.mHardwareDevice);
    // The mask leaves the system memory bits, so comparing with the same constant demands that
    // they are set. A software device gets its depth buffer there.
    EXPECT_EQ(context.GetBackBuffer()->AttachedDepth()->GetDesc().caps & kSurfaceSystemMemory,
              uint32_t(kSurfaceSystemMemory));
}

TEST_F(ContextTest, DeviceChoiceStopsAtTheFirstTransformingHardwareDevice)
{
    // A default description already counts as a transforming hardware device, so plain has to have
    // its capabilities cut down, and noGouraud loses just its shading.
    RenderDeviceDesc plain, transforming, later, noGouraud;
    plain.guid.words = {1, 0, 0, 0};
    plain.deviceCaps = kDeviceHardwareRaster;
    transforming.guid.words = {2, 0, 0, 0};
    later.guid.words = {3, 0, 0, 0};
    noGouraud.guid.words = {4, 0, 0, 0};
    noGouraud.shadeCaps = 0;
    hardware->Devices() = {plain, transforming, later};
    ASSERT_TRUE(Create(false));
    // Second of three: the search passes over plain, takes this one and does not go on to later.
    EXPECT_EQ(context.GetDeviceDesc().guid, transforming.guid);
    // Without a transforming device the last acceptable one wins.
    hardware->Devices() = {plain, noGouraud};
    ASSERT_TRUE(Create(false));
    // The device without Gouraud shading stands last and would win if it were acceptable, so this
    // shows that it was turned down.
    EXPECT_EQ(context.GetDeviceDesc().guid, plain.guid);
}

TEST_F(ContextTest, DeviceFailuresSetTheirFlagsQuietly)
{
    hardware->Faults().Inject(DisplayCall::kCreateDevice, kErrDeviceNeedsFallback, 1);
    EXPECT_FALSE(Create(false));
    EXPECT_TRUE(context.mDeviceFallback);
    hardware->Faults().Inject(DisplayCall::kCreateDevice, kErrDesktopTooFewColours, 1);
    EXPECT_FALSE(Create(false));
    EXPECT_EQ(context.mDesktopColours, 32);
    // Has to come before the generic fault below, which does write such a line to the same log.
    EXPECT_FALSE(LogHas("DX Error"));
    hardware->Faults().Inject(DisplayCall::kCreateDevice, kErrGeneric, 1);
    EXPECT_FALSE(Create(false));
    EXPECT_TRUE(LogHas("DX Error:  (0x80004005), File .\\directx, Line "));
    // The next creation reads the desktop's real colours again; the fall-back puts the back buffer in video memory.
    EXPECT_TRUE(Create(false));
    EXPECT_EQ(context.mDesktopColours, -1);
    EXPECT_TRUE(context.GetBackBuffer()->GetDesc().caps & kSurfaceVideoMemory);
}

TEST_F(ContextTest, WindowOutOfVideoMemoryIsRemembered)
{
    // 640 x 480 x 4 is 1,228,800 bytes, so there is room for one 32-bit surface of that size and
    // 1024 bytes more, not for a second.
    hardware->SetVideoMemory(640 * 480 * 4 + 1024);
    EXPECT_FALSE(Create(false));
    EXPECT_TRUE(context.mWindowedOutOfMemory);
    EXPECT_TRUE(LogHas("DX Error:  (0x8876017c), File .\\ddutil, Line "));
    hardware->SetVideoMemory(64u << 20);
    // Memory is plentiful now, yet the window is still refused because the earlier shortage is
    // remembered. Full screen is not held back by it.
    EXPECT_FALSE(Create(false));
    EXPECT_TRUE(Create(true));
    environment.externalParent = true;
    // Full screen is asked for, but with an external parent the display comes out windowed, and
    // the remembered shortage is cleared.
    EXPECT_TRUE(Create(true));
    EXPECT_FALSE(context.mWindowedOutOfMemory);
    EXPECT_TRUE(context.GetDisplay().IsWindowed());
}

TEST_F(ContextTest, MouseMutexIsNamedAfterAFreshGuidAndReentrant)
{
    std::regex name("TDXContextMouseMutex:[0-9a-f]+:[0-9a-f]+:[0-9a-f]+:[0-9a-f]+");
    EXPECT_TRUE(std::regex_match(context.GetMouseMutexName(), name)) << context.GetMouseMutexName();
    TDXContext other;
    EXPECT_NE(other.GetMouseMutexName(), context.GetMouseMutexName());
    TMouseMutexLock outer(context.GetMouseMutex(), true);
    TMouseMutexLock inner(context.GetMouseMutex(), false);
    // The same thread still holds outer here, so a mutex that is not re-entrant would refuse. The
    // locks are given back in reverse order of their declaration.
    EXPECT_TRUE(inner.Obtained());
}

TEST_F(ContextTest, ReleaseRestoresTheDesktopMode)
{
    SetDesktop(1280, 1024);
    // Full screen at a size other than the desktop's, so that the return to 1280 is a visible
    // change.
    ASSERT_TRUE(Create(true, 800, 600));
    EXPECT_EQ(hardware->CurrentMode().width, 800);
    context.ReleaseDevice();
    EXPECT_EQ(hardware->CurrentMode().width, 1280);
    EXPECT_FALSE(context.GetFrontBuffer());
}

}  // namespace

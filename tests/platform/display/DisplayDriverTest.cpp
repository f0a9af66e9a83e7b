// Display drivers: modes and cooperative levels, the video-memory budget,
// injected failures, device loss and restore, and presentation of frames.
#include "platform/display/DisplayRig.h"

#include "TempFolder.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace {

// The list is the usual three sizes in two depths plus the desktop's own mode, each entry at the
// desktop's refresh rate. The desktop is set to a size outside the usual three, so it has to show
// up as an entry of its own.
TEST(DisplayDriver, ModesAreTheDesktopsAndTheUsualOnes)
{
    DisplayRig rig;
    rig.hardware->SetDesktop({1280, 1024, 32, -1, 75});
    auto modes = rig.driver->EnumDisplayModes();
    // Counts matches and wants exactly one, so a duplicated mode fails as surely as a missing one.
    // The 75 Hz in the comparison means an entry with another refresh rate does not match.
    auto has = [&](int w, int h, int bits) {
        return std::count(modes.begin(), modes.end(), DisplayMode{w, h, bits, 75}) == 1;
    };
    EXPECT_TRUE(has(1280, 1024, 32));
    for (int bits : {16, 32}) {
        EXPECT_TRUE(has(640, 480, bits));
        EXPECT_TRUE(has(800, 600, bits));
        EXPECT_TRUE(has(1024, 768, bits));
    }
    // Three sizes times two depths is 6, plus 1280x1024x32 makes 7. This shuts out extras, such as
    // a 16-bit mode at the desktop's size.
    EXPECT_EQ(modes.size(), 7u);

    // The window layer's hook wins over the injected value.
    rig.hardware->SetDesktopProvider([] { return DesktopInfo{1920, 1080, 32, -1, 60}; });
    SurfaceDesc mode;
    // The driver was created before the hook was installed, so this passes only if the desktop is
    // looked up again at the call rather than remembered from creation.
    rig.driver->GetDisplayMode(mode);
    EXPECT_EQ(mode.width, 1920);
    EXPECT_EQ(mode.height, 1080);
    EXPECT_EQ(LayoutOf(mode.format), PixelLayout::kXrgb8888);
}

// Walks the order a full-screen program must keep: exclusive level first, then the mode, then the
// flip chain. The hold on the screen is shared between drivers, which is why a second driver comes
// in at the end.
TEST(DisplayDriver, FullScreenModeChangesNeedExclusiveMode)
{
    DisplayRig rig;
    // The same mode is accepted a few lines down, so the refusal here can only come from the
    // missing exclusive level.
    EXPECT_EQ(rig.driver->SetDisplayMode(800, 600, 16), kErrNoExclusiveMode);
    ASSERT_EQ(rig.driver->SetCooperativeLevel(nullptr, kCoopExclusive | kCoopFullScreen), kDisplayOk);
    // With exclusive mode held, a size that is not in the mode list gets a different error, so a
    // caller can tell a bad mode from a missing right.
    EXPECT_EQ(rig.driver->SetDisplayMode(1000, 700, 32), kErrUnsupportedMode);
    ASSERT_EQ(rig.driver->SetDisplayMode(800, 600, 16), kDisplayOk);
    SurfaceDesc mode;
    rig.driver->GetDisplayMode(mode);
    EXPECT_EQ(mode.width, 800);
    EXPECT_EQ(LayoutOf(mode.format), PixelLayout::kRgb565);
    // No width, height or format is filled in: the chain must take them from the display mode, 800
    // wide and 565, and the back buffer must match.
    SurfaceRequest request;
    request.caps = kSurfacePrimary | kSurfaceFlip | kSurfaceComplex | kSurface3dDevice;
    request.backBufferCount = 1;
    std::shared_ptr<DisplaySurface> primary, back;
    ASSERT_EQ(rig.driver->CreateSurface(request, primary), kDisplayOk);
    ASSERT_EQ(primary->GetAttachedBackBuffer(back), kDisplayOk);
    EXPECT_EQ(back->Width(), 800);
    EXPECT_EQ(back->Layout(), PixelLayout::kRgb565);

    // A second driver cannot take the full screen while the first holds it.
    std::shared_ptr<DisplayDriver> other;
    DisplayDriver::Create(nullptr, other);
    EXPECT_EQ(other->SetCooperativeLevel(nullptr, kCoopExclusive | kCoopFullScreen), kErrExclusiveModeAlreadySet);
    // The failed claim leaves the second driver without the screen, and its own status says so.
    // The first driver's hold is not disturbed.
    EXPECT_EQ(other->TestCooperativeLevel(), kErrNoExclusiveMode);

    // The rig sets no desktop of its own here, so 1024 is the width of the hardware's default
    // desktop, back in place of the 800 set above.
    rig.driver->RestoreDisplayMode();
    rig.driver->GetDisplayMode(mode);
    EXPECT_EQ(mode.width, 1024);
}

// The rig leaves its driver at the normal level, so the request is refused when the chain is
// created, not later at the first flip. The output pointer must stay null after the failure.
TEST(DisplayDriver, FlippingNeedsExclusiveMode)
{
    DisplayRig rig;
    SurfaceRequest request;
    request.caps = kSurfacePrimary | kSurfaceFlip;
    request.backBufferCount = 1;
    std::shared_ptr<DisplaySurface> primary;
    EXPECT_EQ(rig.driver->CreateSurface(request, primary), kErrNoExclusiveMode);
    EXPECT_FALSE(primary);
}

// The budget is sized to hold exactly one of the test's surfaces, so each step shows one rule: a
// full budget refuses, system memory is not charged, and releasing a surface gives its bytes back.
TEST(DisplayDriver, VideoMemoryBudgetRefusesSurfacesBeyondIt)
{
    DisplayRig rig;
    // The rig's own target already takes up video memory, so the limit is set relative to what is
    // in use. That leaves exactly 1,048,576 bytes free.
    rig.hardware->SetVideoMemory(rig.hardware->VideoMemoryUsed() + 1024 * 1024);
    SurfaceRequest request;
    request.caps = kSurfaceOffscreen;
    // 512 x 512 pixels at 4 bytes each is 1,048,576 bytes, the whole of the free budget. Padding
    // in the accounting, or a default format of another depth, would upset the zero checked below.
    request.width = request.height = 512;
    std::shared_ptr<DisplaySurface> first, second, system;
    ASSERT_EQ(rig.driver->CreateSurface(request, first), kDisplayOk);
    DisplayCaps caps;
    rig.driver->GetCaps(caps);
    EXPECT_EQ(caps.freeVideoMemory, 0u);
    EXPECT_EQ(rig.driver->CreateSurface(request, second), kErrOutOfVideoMemory);
    EXPECT_FALSE(second);
    // The same size now succeeds with nothing free, because a system-memory surface does not count
    // against the video budget.
    request.caps = kSurfaceOffscreen | kSurfaceSystemMemory;
    EXPECT_EQ(rig.driver->CreateSurface(request, system), kDisplayOk);
    // This pointer is the test's only hold on the surface. Dropping it must return the bytes at
    // once, or the next creation fails like the earlier one.
    first.reset();
    request.caps = kSurfaceOffscreen;
    EXPECT_EQ(rig.driver->CreateSurface(request, second), kDisplayOk);
}

// One row of the failure table: the call to sabotage, the code it should then return, and a way to
// make that call on a given rig.
struct FaultCase {
    const char* name;
    DisplayCall call;
    // Must be a code that the call does not return on its own in this setting, because the test
    // also checks that it goes away.
    DisplayResult injected;
    // Runs five times on the same rig, so it must stay callable after its own successes and
    // failures.
    std::function<DisplayResult(DisplayRig&)> run;
};

// For each row a fault is injected once, then without a limit, then cleared, and the call's result
// is compared each time. It shows that an injected code reaches the caller unchanged and that
// faults do not outlive their count or ClearAll.
TEST(DisplayDriver, InjectedFailuresComeBackFromTheirCalls)
{
    // The surface is dropped on return, so repeated runs do not pile up video memory or keep a
    // primary alive.
    auto surface = [](DisplayRig& r, uint32_t caps) {
        SurfaceRequest q;
        q.caps = caps;
        q.width = q.height = 8;
        std::shared_ptr<DisplaySurface> s;
        return r.driver->CreateSurface(q, s);
    };
    // The rows capture this and the helper above by reference, so both must be declared before the
    // table and live as long as it does.
    auto quad = DisplayRig::Quad(0, 0, 4, 4, 0xFFFFFFFF);
    const FaultCase cases[] = {
        {"create driver", DisplayCall::kCreateDriver, kErrGeneric,
         [](DisplayRig&) { std::shared_ptr<DisplayDriver> d; return DisplayDriver::Create(nullptr, d); }},
        {"cooperative level", DisplayCall::kSetCooperativeLevel, kErrExclusiveModeAlreadySet,
         [](DisplayRig& r) { return r.driver->SetCooperativeLevel(nullptr, kCoopNormal); }},
        {"test cooperative level", DisplayCall::kTestCooperativeLevel, kErrWrongMode,
         [](DisplayRig& r) { return r.driver->TestCooperativeLevel(); }},
        {"surface", DisplayCall::kCreateSurface, kErrOutOfVideoMemory,
         [&](DisplayRig& r) { return surface(r, kSurfaceOffscreen); }},
        {"texture", DisplayCall::kCreateTexture, kErrUnsupportedMode,
         [&](DisplayRig& r) { return surface(r, kSurfaceTexture); }},
        {"primary", DisplayCall::kCreatePrimary, kErrOutOfVideoMemory,
         [&](DisplayRig& r) { return surface(r, kSurfacePrimary); }},
        {"render driver", DisplayCall::kQueryRenderDriver, kErrGeneric,
         [](DisplayRig& r) { std::shared_ptr<RenderDriver> d; return r.driver->GetRenderDriver(d); }},
        {"device", DisplayCall::kCreateDevice, kErrDeviceNeedsFallback,
         [](DisplayRig& r) {
             std::shared_ptr<RenderDevice> d;
             return r.render->CreateDevice(r.render->EnumDevices()[0].guid, r.target, d);
         }},
        {"device on a palette desktop", DisplayCall::kCreateDevice, kErrDesktopTooFewColours,
         [](DisplayRig& r) {
             // Same call as the row before with another code, which shows that the code comes from
             // the injection and is not fixed for each call.
             std::shared_ptr<RenderDevice> d;
             return r.render->CreateDevice(r.render->EnumDevices()[0].guid, r.target, d);
         }},
        {"begin scene", DisplayCall::kBeginScene, kErrSurfaceLost, [](DisplayRig& r) { return r.device->BeginScene(); }},
        {"end scene", DisplayCall::kEndScene, kErrSurfaceLost,
         [](DisplayRig& r) {
             // EndScene needs an open scene to get as far as its fault. The result of BeginScene
             // is ignored, since a scene may still be open from a run in which EndScene failed.
             r.device->BeginScene();
             return r.device->EndScene();
         }},
        {"draw", DisplayCall::kDraw, kErrOutOfVideoMemory,
         [&](DisplayRig& r) {
             // The scene is never ended here, so later runs find it open already. That does no
             // harm, because only the result of the draw is returned.
             r.device->BeginScene();
             return r.device->DrawPrimitive(kTriangleFan, kVertexScreen, quad.data(), 4, 0);
         }},
        {"viewport", DisplayCall::kSetViewport, kErrInvalidArg,
         [](DisplayRig& r) { return r.device->SetViewport({0, 0, 4, 4, 0, 1}); }},
        {"clear", DisplayCall::kClear, kErrGeneric, [](DisplayRig& r) { return r.device->Clear(kClearTarget, 0, 1); }},
        {"blt", DisplayCall::kBlt, kErrSurfaceLost,
         [](DisplayRig& r) { return r.target->Blt(nullptr, r.target.get(), nullptr, 0, nullptr); }},
        {"lock", DisplayCall::kLock, kErrWasStillDrawing,
         [](DisplayRig& r) { LockedRect l; return r.target->Lock(nullptr, l); }},
        {"flip status", DisplayCall::kFlipStatus, kErrWasStillDrawing,
         [](DisplayRig& r) { return r.target->GetFlipStatus(); }},
        {"blt status", DisplayCall::kBltStatus, kErrWasStillDrawing,
         [](DisplayRig& r) { return r.target->GetBltStatus(); }},
        {"restore all", DisplayCall::kRestoreAllSurfaces, kErrWrongMode,
         [](DisplayRig& r) { return r.driver->RestoreAllSurfaces(); }},
        {"display mode", DisplayCall::kSetDisplayMode, kErrUnsupportedMode,
         [](DisplayRig& r) { return r.driver->SetDisplayMode(640, 480, 32); }},
    };
    for (const FaultCase& c : cases) {
        // A fresh rig for each row keeps open scenes and other leftovers out of the next one. It
        // must be built before the injection: its constructor creates a driver, a surface and a
        // device, and would use up the fault itself.
        DisplayRig rig;
        rig.hardware->Faults().Inject(c.call, c.injected, 1);
        EXPECT_EQ(c.run(rig), c.injected) << c.name;
        // Asks only for a different result, not for success, because some rows repeat a call in a
        // state where it may be refused for other reasons.
        EXPECT_NE(c.run(rig), c.injected) << c.name << ": once only";
        // Without a count the fault stays until ClearAll, so two runs in a row must both fail.
        rig.hardware->Faults().Inject(c.call, c.injected);
        EXPECT_EQ(c.run(rig), c.injected) << c.name;
        EXPECT_EQ(c.run(rig), c.injected) << c.name << ": for ever";
        rig.hardware->Faults().ClearAll();
        EXPECT_NE(c.run(rig), c.injected) << c.name << ": cleared";
    }
}

// Loss hits the texture and the target together, and every use of them must report it. Restoring
// brings back the surface but not its pixels, so a caller has to upload its textures again.
TEST(DisplayDriver, LostSurfacesReportLossUntilRestored)
{
    DisplayRig rig;
    auto texture = rig.MakeTexture(2, 2, {1, 2, 3, 4});
    rig.hardware->LoseSurfaces();
    LockedRect locked;
    auto quad = DisplayRig::Quad(0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_EQ(texture->IsLost(), kErrSurfaceLost);
    EXPECT_EQ(texture->Lock(nullptr, locked), kErrSurfaceLost);
    EXPECT_EQ(rig.target->Blt(nullptr, texture.get(), nullptr, 0, nullptr), kErrSurfaceLost);
    EXPECT_EQ(rig.device->BeginScene(), kErrSurfaceLost);
    EXPECT_EQ(rig.device->Clear(kClearTarget, 0, 1), kErrSurfaceLost);

    // One surface comes back alone, cleared; the rest with RestoreAllSurfaces.
    EXPECT_EQ(texture->Restore(), kDisplayOk);
    EXPECT_EQ(texture->IsLost(), kDisplayOk);
    ASSERT_EQ(texture->Lock(nullptr, locked), kDisplayOk);
    // The first pixel was 1 before the loss. Reading 0 proves that the memory was cleared rather
    // than handed back with its old contents.
    EXPECT_EQ(*static_cast<uint32_t*>(locked.bits), 0u);
    texture->Unlock();
    // Restoring the texture must not revive the target, which stays lost until RestoreAllSurfaces.
    EXPECT_EQ(rig.target->IsLost(), kErrSurfaceLost);
    EXPECT_EQ(rig.driver->RestoreAllSurfaces(), kDisplayOk);
    EXPECT_EQ(rig.target->IsLost(), kDisplayOk);
    // This scene is left open on purpose: the second loss below has to strike between BeginScene
    // and EndScene.
    EXPECT_EQ(rig.device->BeginScene(), kDisplayOk);
    EXPECT_EQ(rig.device->DrawPrimitive(kTriangleFan, kVertexScreen, quad.data(), 4, 0), kDisplayOk);

    // Lost in the middle of a scene: drawing and the end of the scene say so.
    rig.hardware->LoseSurfaces();
    EXPECT_EQ(rig.device->DrawPrimitive(kTriangleFan, kVertexScreen, quad.data(), 4, 0), kErrSurfaceLost);
    EXPECT_EQ(rig.device->EndScene(), kErrSurfaceLost);
}

// A windowed driver is tied to the desktop mode it was set up on. When that changes, the status
// turns to wrong mode and surfaces are lost, until setting the cooperative level again accepts the
// new desktop.
TEST(DisplayDriver, DesktopModeChangeLosesAWindowedDisplay)
{
    DisplayRig rig;
    EXPECT_EQ(rig.driver->TestCooperativeLevel(), kDisplayOk);
    rig.hardware->SetDesktop({1280, 1024, 32, -1, 60});
    EXPECT_EQ(rig.driver->TestCooperativeLevel(), kErrWrongMode);
    EXPECT_EQ(rig.target->IsLost(), kErrSurfaceLost);
    rig.driver->SetCooperativeLevel(nullptr, kCoopNormal);
    EXPECT_EQ(rig.driver->TestCooperativeLevel(), kDisplayOk);
}

// The pixels of a PNG written with stored deflate blocks (what WritePng makes).
std::vector<uint32_t> ReadStoredPng(const std::string& bytes, int& width, int& height)
{
    // Reads a big-endian number: bytes 00 00 02 80 give 640. Each char goes through uint8_t first,
    // because a signed char of 0x80 or more would otherwise spread its sign over the upper bits.
    auto big32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
    };
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The 8-byte signature, the 4-byte chunk length and the 4-byte chunk type put the width at
    // offset 16 and the height at 20.
    width = int(big32(16));
    height = int(big32(20));
    // A chunk's length stands in the 4 bytes before its type. Only the first IDAT is read, so the
    // writer must put the whole image into one chunk.
    size_t idat = bytes.find("IDAT");
    size_t length = big32(idat - 4);
    std::string z = bytes.substr(idat + 4, length), raw;
    // Starts after the 2-byte zlib header and stops before the 4-byte checksum at the end, which
    // is not verified. Each stored block has 5 header bytes: a flag byte, the length and its
    // complement.
    for (size_t pos = 2; pos + 5 <= z.size() - 4;) {
        // The length is little-endian, unlike the PNG fields, and at most 65535. A 640x480 frame
        // has 480 x 1921 = 922,080 raw bytes, so it spans at least 15 blocks and the loop really
        // is needed.
        size_t len = uint8_t(z[pos + 1]) | size_t(uint8_t(z[pos + 2])) << 8;
        raw += z.substr(pos + 5, len);
        pos += 5 + len;
    }
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each row begins with a filter byte, so the stride is width x 3 + 1. At width 640,
            // pixel (2, 1) is at 1921 + 1 + 6 = 1928. The filter byte is skipped unread, so rows
            // must be unfiltered.
            size_t at = size_t(y) * (size_t(width) * 3 + 1) + 1 + size_t(x) * 3;
            // The file holds only RGB. Alpha is set to opaque so that the result can be compared
            // directly with the presenter's ARGB pixels.
            pixels.push_back(0xFF000000u | uint32_t(uint8_t(raw[at])) << 16 | uint32_t(uint8_t(raw[at + 1])) << 8 |
                             uint8_t(raw[at + 2]));
        }
    return pixels;
}

// Follows a full-screen frame from the back buffer through Flip to the presenter, then through a
// PNG file and back. Exclusive level, mode and flip chain are set up in the order the driver
// demands.
TEST(DisplayDriver, FullScreenFlipPresentsTheBackBuffer)
{
    DisplayRig rig;
    ASSERT_EQ(rig.driver->SetCooperativeLevel(nullptr, kCoopExclusive | kCoopFullScreen), kDisplayOk);
    ASSERT_EQ(rig.driver->SetDisplayMode(640, 480, 32), kDisplayOk);
    SurfaceRequest request;
    request.caps = kSurfacePrimary | kSurfaceFlip | kSurfaceComplex | kSurface3dDevice;
    request.backBufferCount = 1;
    std::shared_ptr<DisplaySurface> primary, back;
    ASSERT_EQ(rig.driver->CreateSurface(request, primary), kDisplayOk);
    primary->GetAttachedBackBuffer(back);
    std::shared_ptr<RenderDevice> device;
    ASSERT_EQ(rig.render->CreateDevice(rig.render->EnumDevices()[0].guid, back, device), kDisplayOk);
    // This is a new device, so the states the rig set on its own device do not carry over.
    // Lighting goes off and the stage passes the vertex colour straight through, which makes the
    // expected pixel exact.
    device->SetRenderState(RenderState::kLighting, 0);
    device->SetTextureStageState(0, StageState::kColorOp, kOpSelectArg1);
    device->SetTextureStageState(0, StageState::kColorArg1, kArgDiffuse);
    device->Clear(kClearTarget, 0xFF102030, 1);
    device->BeginScene();
    auto quad = DisplayRig::Quad(9.5f, 19.5f, 20.5f, 30.5f, 0xFFFF8000);
    device->DrawPrimitive(kTriangleFan, kVertexScreen, quad.data(), 4, 0);
    device->EndScene();
    // Drawing and ending the scene must not show anything; the frame count moves only with the
    // flip.
    EXPECT_EQ(rig.presenter->FrameCount(), 0);
    ASSERT_EQ(primary->Flip(), kDisplayOk);
    ASSERT_EQ(rig.presenter->FrameCount(), 1);
    EXPECT_EQ(rig.presenter->Width(), 640);
    EXPECT_EQ(rig.presenter->Height(), 480);
    // (15, 25) lies well inside the quad and (5, 5) well outside, so neither check depends on how
    // edges are rounded.
    EXPECT_EQ(rig.presenter->At(15, 25), 0xFFFF8000u);
    EXPECT_EQ(rig.presenter->At(5, 5), 0xFF102030u);

    TempFolder folder;
    std::string path = folder / "frame.png";
    ASSERT_TRUE(rig.presenter->WritePng(path.c_str()));
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    // Compares all 307,200 pixels, so a slip in row order, stride or channel order shows up. The
    // call also fills w and h, which is why they are checked only afterwards.
    EXPECT_EQ(ReadStoredPng(bytes, w, h), rig.presenter->Pixels());
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

// In a window there is no flip: a blit from the target to the primary presents the frame, and the
// presenter receives just the window's part of the screen. Writes from another thread wait for
// PresentPending.
TEST(DisplayDriver, WindowedCopyPresentsTheWindowArea)
{
    DisplayRig rig(64, 48);
    SurfaceRequest request;
    request.caps = kSurfacePrimary;
    std::shared_ptr<DisplaySurface> primary;
    ASSERT_EQ(rig.driver->CreateSurface(request, primary), kDisplayOk);
    // No size was asked for, so the primary spans the whole 1024-wide desktop although the rig's
    // target is only 64x48.
    EXPECT_EQ(primary->Width(), 1024);
    rig.SetStage(kOpSelectArg1, kArgDiffuse, kArgCurrent, kOpSelectArg1, kArgDiffuse, kArgCurrent);
    rig.Fill(0xFF000080);
    rig.Draw(kTriangleFan, DisplayRig::Quad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFF00FF00));
    // 164 - 100 = 64 and 98 - 50 = 48, the target's size, so nothing is stretched and pixel (1, 1)
    // of the frame is pixel (1, 1) of the target.
    TRect window(100, 50, 164, 98);
    ASSERT_EQ(primary->Blt(&window, rig.target.get(), nullptr, kBltWait | kBltEffects, nullptr), kDisplayOk);
    ASSERT_EQ(rig.presenter->FrameCount(), 1);
    EXPECT_EQ(rig.presenter->Width(), 64);
    EXPECT_EQ(rig.presenter->At(1, 1), 0xFF00FF00u);
    EXPECT_EQ(rig.presenter->At(10, 10), 0xFF000080u);

    // Another thread (the cursor) writes the screen: shown at the next PresentPending only.
    auto cursor = rig.MakeTexture(1, 1, {0xFFFF0000}, PixelLayout::kXrgb8888);
    // Screen position (110, 60) is (10, 10) inside the window at (100, 50), where the blue fill
    // was seen before. Joining at once means the write is over before the frame count is read.
    std::thread([&] { primary->BltFast(110, 60, cursor.get(), nullptr, kBltFastWait); }).join();
    EXPECT_EQ(rig.presenter->FrameCount(), 1);
    rig.driver->PresentPending();
    EXPECT_EQ(rig.presenter->FrameCount(), 2);
    EXPECT_EQ(rig.presenter->At(10, 10), 0xFFFF0000u);
    // Nothing was written since the last call, so a second PresentPending must not produce another
    // frame.
    rig.driver->PresentPending();
    EXPECT_EQ(rig.presenter->FrameCount(), 2);
}

// Covers lookup by guid for drivers and devices, including unknown guids, and the description,
// depths and formats a program reads before it picks a device.
TEST(DisplayDriver, DriversAndDevicesAreEnumerated)
{
    DisplayRig rig;
    DisplayGuid second{{1, 2, 3, 4}};
    // Added behind the default entry, whose guid is null; that order is what the checks on the
    // size and on drivers[0] rely on.
    rig.hardware->Drivers().push_back({second, "Second display", "display2"});
    auto drivers = DisplayDriver::Enumerate();
    ASSERT_EQ(drivers.size(), 2u);
    EXPECT_TRUE(drivers[0].guid.IsNull());
    std::shared_ptr<DisplayDriver> driver;
    EXPECT_EQ(DisplayDriver::Create(&second, driver), kDisplayOk);
    DisplayGuid unknown{{9, 9, 9, 9}};
    EXPECT_EQ(DisplayDriver::Create(&unknown, driver), kErrInvalidArg);

    // Changed after the rig created its driver, so the driver must read the identifier from the
    // hardware when asked.
    rig.hardware->Identifier().description = "Intel 82845 Graphics";
    DisplayDeviceIdentifier id;
    rig.driver->GetDeviceIdentifier(id);
    EXPECT_EQ(id.description, "Intel 82845 Graphics");

    auto devices = rig.render->EnumDevices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_TRUE(devices[0].SupportsDepth(32));
    EXPECT_TRUE(devices[0].SupportsDepth(16));
    EXPECT_FALSE(devices[0].SupportsDepth(24));
    auto depths = rig.render->EnumDepthFormats(devices[0].guid);
    ASSERT_FALSE(depths.empty());
    EXPECT_TRUE(depths[0].IsDepth());
    EXPECT_GE(depths[0].bitCount, 16u);
    std::shared_ptr<RenderDevice> device;
    // Guid and target are tested apart: here the target is good and the guid is not, below the
    // guid is good and the target is not.
    EXPECT_EQ(rig.render->CreateDevice(unknown, rig.target, device), kErrInvalidArg);
    // Has the 32-bit layout of the rig's target but lacks kSurface3dDevice, the capability a
    // surface needs before a device can draw on it.
    auto plain = rig.MakeSurface(kSurfaceOffscreen, 8, 8, PixelLayout::kXrgb8888);
    EXPECT_EQ(rig.render->CreateDevice(devices[0].guid, plain, device), kErrInvalidArg);
}

}  // namespace

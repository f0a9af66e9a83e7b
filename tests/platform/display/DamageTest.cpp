// Damage tracking: frames drawn again with the same commands keep their
// pixels where nothing changed, and only changed rows are presented; every
// picture must equal a full redraw, frame after frame, with still and moving
// parts, changed textures, foreign writes and translucent layers.
#include "platform/display/DisplayRig.h"
#include "platform/display/Fingerprint.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// How a frame starts and where it goes.
struct FrameCase {
    const char* name;
    bool clearTarget;      // a clear of the colour too, or only of the depth buffer
    bool translucentBase;  // the bottom layer lets the last frame's pixels through
    int threads;
    bool alsoFlipped;      // run on a flipping full screen too (larger, slower)
};

// A device drawing on a 32-bit back buffer with a depth buffer, presented
// by a copy to a window (or by flips when fullScreen).
struct Screen {
    explicit Screen(bool tracked, bool fullScreen, int threads = 1, int width = 160, int height = 120)
        : rig(8, 8, PixelLayout::kXrgb8888, threads)
    {
        rig.hardware->SetDamageTracking(tracked);
        rig.hardware->SetDamageCheck(false);
        if (fullScreen) {
            EXPECT_EQ(rig.driver->SetCooperativeLevel(nullptr, kCoopExclusive | kCoopFullScreen), kDisplayOk);
            EXPECT_EQ(rig.driver->SetDisplayMode(640, 480, 32), kDisplayOk);
            SurfaceRequest request;
            request.caps = kSurfacePrimary | kSurfaceFlip | kSurfaceComplex | kSurface3dDevice;
            request.backBufferCount = 1;
            EXPECT_EQ(rig.driver->CreateSurface(request, primary), kDisplayOk);
            primary->GetAttachedBackBuffer(back);
        } else {
            SurfaceRequest request;
            request.caps = kSurfacePrimary;
            EXPECT_EQ(rig.driver->CreateSurface(request, primary), kDisplayOk);
            back = rig.MakeSurface(kSurfaceOffscreen | kSurface3dDevice, width, height, PixelLayout::kXrgb8888);
        }
        auto depth = rig.MakeSurface(kSurfaceDepth, back->Width(), back->Height(), PixelLayout::kDepth16);
        EXPECT_EQ(back->AddAttachedDepth(depth), kDisplayOk);
        rig.target = back;
        rig.device.reset();
        EXPECT_EQ(rig.render->CreateDevice(rig.render->EnumDevices()[0].guid, back, rig.device), kDisplayOk);
        rig.device->SetRenderState(RenderState::kCullMode, kCullNone);
        rig.device->SetRenderState(RenderState::kLighting, 0);
        rig.hardware->SetFrameListener([this](const PresentedFrame& frame) {
            changedRows = 0;
            changedColumns = 0;
            for (int i = 0; i < frame.changedCount; ++i) {
                changedRows += frame.changed[i].Height();
                changedColumns = std::max(changedColumns, frame.changed[i].Width());
            }
            if (!frame.changed) {
                changedRows = frame.height;
                changedColumns = frame.width;
            }
        });
        std::vector<uint32_t> texels(32 * 32);
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = uint32_t(i * 2654435761u) | (i % 5 ? 0xFF000000u : 0x60000000u);
        sprite = rig.MakeTexture(32, 32, texels);
        std::vector<uint32_t> backdrop(64 * 64);
        for (size_t i = 0; i < backdrop.size(); ++i)
            backdrop[i] = 0xFF000000u | uint32_t(i * 40503u);
        ground = rig.MakeTexture(64, 64, backdrop);
    }

    void Present()
    {
        if (primary->GetDesc().caps & kSurfaceFlip) {
            EXPECT_EQ(primary->Flip(), kDisplayOk);
        } else {
            TRect window(40, 30, 40 + back->Width(), 30 + back->Height());
            EXPECT_EQ(primary->Blt(&window, back.get(), nullptr, kBltWait | kBltEffects, nullptr), kDisplayOk);
        }
    }

    DisplayRig rig;
    std::shared_ptr<DisplaySurface> primary, back, sprite, ground;
    int changedRows = 0;
    int changedColumns = 0;   // of the widest rectangle presented
};

void Sprite(DisplayRig& rig, float cx, float cy, float size, float angle, uint32_t colour)
{
    std::vector<TestVertex> v(4);
    for (int k = 0; k < 4; ++k) {
        float dx = (k == 1 || k == 2) ? size : -size, dy = k >= 2 ? size : -size;
        v[size_t(k)] = {cx + dx * std::cos(angle) - dy * std::sin(angle),
                        cy + dx * std::sin(angle) + dy * std::cos(angle), 0.5f, 1, colour, 0,
                        (k == 1 || k == 2) ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f};
    }
    rig.device->DrawPrimitive(kTriangleFan, kVertexScreen, v.data(), 4, 0);
}

// Starts a frame: the clear, then the textured backdrop over the whole target.
void BeginWithBackdrop(Screen& screen, uint32_t clearFlags, uint32_t baseColour)
{
    DisplayRig& rig = screen.rig;
    const float w = float(screen.back->Width()), h = float(screen.back->Height());
    rig.device->Clear(clearFlags, 0xFF203040, 1.0f);
    rig.device->BeginScene();
    rig.SetStage(kOpModulate, kArgTexture, kArgDiffuse, kOpModulate, kArgTexture, kArgDiffuse);
    rig.device->SetTextureStageState(0, StageState::kMagFilter, kFilterLinear);
    rig.device->SetTexture(0, screen.ground);
    rig.SetBlend(true, kBlendSrcAlpha, kBlendInvSrcAlpha);
    auto base = DisplayRig::Quad(-0.5f, -0.5f, w - 0.5f, h - 0.5f, baseColour);
    rig.device->DrawPrimitive(kTriangleFan, kVertexScreen, base.data(), 4, 0);
}

// Frame `f`: a backdrop, still sprites and lines, sprites that move in some
// frames only, and a line whose colour changes once.
void DrawFrame(Screen& screen, const FrameCase& c, int f)
{
    DisplayRig& rig = screen.rig;
    BeginWithBackdrop(screen, c.clearTarget ? kClearTarget | kClearDepth : kClearDepth,
                      c.translucentBase ? 0x70FFFFFFu : 0xFFFFFFFFu);
    rig.device->SetTexture(0, screen.sprite);
    for (int i = 0; i < 40; ++i) {
        rig.SetBlend(true, kBlendSrcAlpha, i % 3 ? kBlendInvSrcAlpha : kBlendOne);
        Sprite(rig, float((i * 37) % 160), float((i * 53) % 120), 3.0f + float(i % 9), float(i) * 0.3f,
               0xFF000000u | uint32_t(i * 977));
    }
    // Moving: a sprite that glides in frames 3 to 5 and 9, one that turns
    // on frames 8 and 10; nothing moves from frame 11 on.
    int glide = f < 3 ? 0 : f <= 5 ? f - 2 : f < 9 ? 3 : 4;
    Sprite(rig, 20.0f + 9.5f * float(glide), 30.0f + 3.25f * float(glide), 8.0f, 0.2f, 0xC0FFFFFFu);
    int turn = f < 7 ? 0 : std::min((f - 6) / 2, 2);
    Sprite(rig, 120.0f, 90.0f, 6.0f, 0.4f * float(turn), 0xFFFFC080u);
    // Lines, as text draws its runs; one changes colour from frame 7.
    rig.device->SetTexture(0, nullptr);
    rig.SetStage(kOpSelectArg1, kArgDiffuse, kArgCurrent, kOpSelectArg1, kArgDiffuse, kArgCurrent);
    std::vector<TestVertex> lines;
    for (int i = 0; i < 30; ++i) {
        uint32_t colour = (i == 4 && f >= 7) ? 0xFF00FF00u : 0xFF000000u | uint32_t(i * 0x050301);
        float y = 60.5f + float(i % 10) * 2.0f, x = 10.0f + float(i / 10) * 40.0f;
        lines.push_back({x, y, 0.5f, 1, colour, 0, 0, 0});
        lines.push_back({x + 30.0f + float(i % 4), y + float(i % 3) * 0.5f, 0.5f, 1, colour, 0, 0, 0});
    }
    rig.device->DrawPrimitive(kLineList, kVertexScreen, lines.data(), int(lines.size()), 0);
    rig.device->EndScene();
}

// What happens between frames: the sprite texture rewritten, or a small
// picture put onto the back buffer as the cursor is.
void BetweenFrames(Screen& screen, int f)
{
    if (f == 6) {
        LockedRect locked;
        ASSERT_EQ(screen.sprite->Lock(nullptr, locked), kDisplayOk);
        static_cast<uint32_t*>(locked.bits)[37] ^= 0x00FF00FFu;
        screen.sprite->Unlock();
    }
    if (f == 4 || f == 8) {
        auto mark = screen.rig.MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFFFF00FFu), PixelLayout::kXrgb8888);
        EXPECT_EQ(screen.back->BltFast(70, 50, mark.get(), nullptr, kBltFastWait), kDisplayOk);
    }
}

std::vector<uint32_t> Pixels(DisplaySurface& surface)
{
    surface.FinishPendingDraws();
    std::vector<uint32_t> out;
    const SurfaceStorage& s = surface.Level(0);
    for (int y = 0; y < surface.Height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(s.Row(y));
        out.insert(out.end(), row, row + surface.Width());
    }
    return out;
}

const FrameCase kFrameCases[] = {
    {"depth clear, opaque base", false, false, 1, false},
    {"depth clear, translucent base", false, true, 1, true},
    {"colour clear, translucent base", true, true, 1, false},
    {"depth clear, translucent base, four threads", false, true, 4, false},
};

// Frames are told apart by the prints of their vertices: any one byte that
// changes, at any place of runs of any length (the wide lanes, the words
// after them, the last few bytes), must change the print.
TEST(DamageTracking, AFingerprintSeesEveryByte)
{
    std::vector<uint8_t> bytes(131);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 37 + 11);
    for (size_t size : {0, 1, 7, 8, 15, 31, 32, 33, 63, 64, 100, 131}) {
        auto print = [&] {
            Fingerprint p;
            p.AddBytes(bytes.data(), size);
            return p.h;
        };
        const uint64_t original = print();
        EXPECT_EQ(print(), original) << size;
        for (size_t i = 0; i < size; ++i)
            for (uint8_t flip : {uint8_t(1), uint8_t(0x80)}) {
                bytes[i] ^= flip;
                EXPECT_NE(print(), original) << "size " << size << ", byte " << i;
                bytes[i] ^= flip;
            }
        // Runs of zeros that differ only in length differ too.
        Fingerprint shorter, longer;
        std::vector<uint8_t> zeros(size + 1, 0);
        shorter.AddBytes(zeros.data(), size);
        longer.AddBytes(zeros.data(), size + 1);
        EXPECT_NE(shorter.h, longer.h) << size;
    }
}

TEST(DamageTracking, EveryFrameEqualsAFullRedraw)
{
    for (const FrameCase& c : kFrameCases)
        for (bool fullScreen : {false, true}) {
            if (fullScreen && !c.alsoFlipped)
                continue;
            SCOPED_TRACE(std::string(c.name) + (fullScreen ? ", flipped" : ", copied"));
            Screen tracked(true, fullScreen, c.threads), full(false, fullScreen);
            int64_t stillBands = 0, stillRedrawn = 0;
            for (int f = 0; f < 18; ++f) {
                int64_t bands = tracked.rig.device->FrameBands(), redrawn = tracked.rig.device->RedrawnBands();
                for (Screen* screen : {&tracked, &full})
                    DrawFrame(*screen, c, f);
                ASSERT_EQ(Pixels(*tracked.back), Pixels(*full.back)) << "frame " << f;
                for (Screen* screen : {&tracked, &full})
                    screen->Present();
                ASSERT_EQ(tracked.rig.presenter->Pixels(), full.rig.presenter->Pixels()) << "frame " << f;
                for (Screen* screen : {&tracked, &full})
                    BetweenFrames(*screen, f);
                // From frame 11 on nothing changes: a frame or two later
                // (one per buffer of a flip) nothing is drawn again, unless
                // the translucent base still lets a changing picture through.
                if (f >= 14) {
                    stillBands += tracked.rig.device->FrameBands() - bands;
                    stillRedrawn += tracked.rig.device->RedrawnBands() - redrawn;
                }
            }
            EXPECT_GT(stillBands, 0);
            if (!c.translucentBase || c.clearTarget)
                EXPECT_EQ(stillRedrawn, 0);
        }
}

// Dust: motes spread over the whole target in one transformed list, one of
// them drifting now and then, over a backdrop and under a line of text.
void DrawDust(Screen& screen, int f, bool translucent)
{
    DisplayRig& rig = screen.rig;
    const float w = float(screen.back->Width());
    BeginWithBackdrop(screen, kClearDepth, translucent ? 0x70FFFFFFu : 0xFFFFFFFFu);
    rig.device->SetTexture(0, screen.sprite);
    rig.SetBlend(true, kBlendSrcAlpha, kBlendOne);
    // Identity transforms: x and y from -1 to 1 span the target.
    std::vector<TestVertex> motes;
    for (int i = 0; i < 14; ++i) {
        float x = -0.9f + float((i * 7) % 14) * 0.13f, y = -0.85f + float((i * 5) % 14) * 0.125f;
        if (i == 3)
            x += 0.037f * float(std::min(f, 6)), y -= 0.021f * float(std::min(f, 6));
        const float size = 0.05f + 0.01f * float(i % 3);
        const uint32_t colour = 0xC0000000u | uint32_t(i * 0x0F1D2B);
        const TestVertex a{x, y, 0.5f, 1, colour, 0, 0, 0}, b{x + size, y, 0.5f, 1, colour, 0, 1, 0},
            c{x + size, y + size * 1.3f, 0.5f, 1, colour, 0, 1, 1}, d{x, y + size * 1.3f, 0.5f, 1, colour, 0, 0, 1};
        for (const TestVertex& v : {a, b, c, a, c, d})
            motes.push_back(v);
    }
    rig.device->DrawPrimitive(kTriangleList, kVertexColoured, motes.data(), int(motes.size()), 0);
    rig.device->SetTexture(0, nullptr);
    rig.SetStage(kOpSelectArg1, kArgDiffuse, kArgCurrent, kOpSelectArg1, kArgDiffuse, kArgCurrent);
    std::vector<TestVertex> line{{5.0f, 50.25f, 0.5f, 1, 0xFF102030u, 0, 0, 0},
                                 {w - 5.0f, 50.25f, 0.5f, 1, 0xFF102030u, 0, 0, 0}};
    rig.device->DrawPrimitive(kLineList, kVertexScreen, line.data(), 2, 0);
    rig.device->EndScene();
}

TEST(DamageTracking, AMoteThatMovesRedrawsOnlyTheTilesAboutIt)
{
    for (bool translucent : {false, true}) {
        SCOPED_TRACE(translucent ? "translucent base" : "opaque base");
        Screen tracked(true, false, 1, 320, 160), full(false, false, 1, 320, 160);
        const int64_t allTiles = (320 / 32) * (160 / 16);
        for (int f = 0; f < 10; ++f) {
            const int64_t tilesBefore = tracked.rig.device->RedrawnTiles();
            for (Screen* screen : {&tracked, &full})
                DrawDust(*screen, f, translucent);
            ASSERT_EQ(Pixels(*tracked.back), Pixels(*full.back)) << "frame " << f;
            for (Screen* screen : {&tracked, &full})
                screen->Present();
            ASSERT_EQ(tracked.rig.presenter->Pixels(), full.rig.presenter->Pixels()) << "frame " << f;
            const int64_t redrawn = tracked.rig.device->RedrawnTiles() - tilesBefore;
            if (f == 0)
                EXPECT_EQ(redrawn, allTiles);
            else if (f >= 2 && f <= 6 && !translucent)
                EXPECT_GT(redrawn, 0) << "frame " << f;
            // The mote's old and new places, a tile or two each.
            if (f >= 2 && !translucent)
                EXPECT_LE(redrawn, 8) << "frame " << f;
            if (f >= 8 && !translucent)
                EXPECT_EQ(redrawn, 0) << "frame " << f;
        }
    }
}

// How a frame of DrawCalls differs from the plain one.
enum class CallChange {
    kNone,
    kLastByte,        // the very last byte of a call's vertices (a texture coordinate)
    kLastIndex,       // the last index of an indexed call
    kSwapped,         // two calls of the same state and size change places
    kGrown,           // a call grows past the bytes it held
    kHuge,            // a call grows to hundreds of kilobytes (its old room and then its new one are let go)
    kLeftOut,         // a call in the middle is left out: the later ones move up
    kTransform,       // the same vertices under another transform
    kTexture,         // the same vertices with another texture
};

// Calls that a frame takes over from the last one when their bytes are the
// same: two overlapping translucent sprites, lines, an indexed list of
// transformed vertices.
void DrawCalls(Screen& screen, CallChange change)
{
    DisplayRig& rig = screen.rig;
    BeginWithBackdrop(screen, kClearDepth, 0xFFFFFFFFu);
    rig.device->SetTexture(0, change == CallChange::kTexture ? screen.ground : screen.sprite);
    std::vector<TestVertex> first = DisplayRig::Quad(30, 20, 70, 60, 0xB0FF8040u);
    std::vector<TestVertex> second = DisplayRig::Quad(50, 30, 90, 70, 0xB04080FFu);
    if (change == CallChange::kLastByte)
        second[3].v = 0.25f;   // 1.0f and 0.25f differ in their last byte only
    if (change == CallChange::kSwapped)
        std::swap(first, second);
    rig.device->DrawPrimitive(kTriangleFan, kVertexScreen, first.data(), 4, 0);
    if (change != CallChange::kLeftOut)
        rig.device->DrawPrimitive(kTriangleFan, kVertexScreen, second.data(), 4, 0);
    // Identity transforms: x and y from -1 to 1 span the target.
    std::vector<TestVertex> list{{-0.6f, 0.2f, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0},
                                 {-0.2f, 0.2f, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 0},
                                 {-0.2f, 0.7f, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 1},
                                 {-0.6f, 0.7f, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 1},
                                 {-0.9f, 0.9f, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 1}};
    std::vector<uint16_t> indices{0, 1, 2, 0, 2, 3};
    if (change == CallChange::kLastIndex)
        indices.back() = 4;
    if (change == CallChange::kTransform) {
        TMat4 moved;
        moved.At(3, 0) = 0.25f;
        rig.device->SetTransform(TransformKind::kWorld, moved);
    }
    rig.device->DrawIndexedPrimitive(kTriangleList, kVertexColoured, list.data(), int(list.size()), indices.data(),
                                     int(indices.size()), 0);
    rig.device->SetTransform(TransformKind::kWorld, TMat4());
    rig.device->SetTexture(0, nullptr);
    rig.SetStage(kOpSelectArg1, kArgDiffuse, kArgCurrent, kOpSelectArg1, kArgDiffuse, kArgCurrent);
    std::vector<TestVertex> lines;
    const int count = change == CallChange::kGrown ? 40 : change == CallChange::kHuge ? 6000 : 10;
    for (int i = 0; i < count; ++i) {
        const float y = 80.5f + float(i % 20), x = 100.0f + float(i / 20) * 20.0f;
        lines.push_back({x, y, 0.5f, 1, 0xFF000000u | uint32_t(i) * 0x0B0705u, 0, 0, 0});
        lines.push_back({x + 15.0f, y, 0.5f, 1, 0xFF000000u | uint32_t(i) * 0x0B0705u, 0, 0, 0});
    }
    rig.device->DrawPrimitive(kLineList, kVertexScreen, lines.data(), int(lines.size()), 0);
    rig.device->EndScene();
}

// A call the same as the last frame's call at its place, bytes and all, is
// taken over without a copy or a fingerprint. Any change of its bytes,
// indices, place, transform or texture must still give a full redraw's
// picture, and frames that repeat the last one draw nothing.
TEST(DamageTracking, CallsTakenOverFromTheLastFrameGiveAFullRedrawsPicture)
{
    using C = CallChange;
    // Each change comes after two plain frames, when nothing is drawn any
    // more: only the change itself can have its tiles drawn again.
    std::vector<CallChange> frames{C::kNone, C::kNone, C::kNone};
    for (CallChange change : {C::kLastByte, C::kLastIndex, C::kSwapped, C::kSwapped, C::kGrown, C::kHuge, C::kLeftOut,
                              C::kTransform, C::kTexture})
        frames.insert(frames.end(), {change, C::kNone, C::kNone, C::kNone});
    Screen tracked(true, false), full(false, false);
    CallChange last = C::kNone;
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const int64_t tilesBefore = tracked.rig.device->RedrawnTiles();
        const int64_t reusedBefore = tracked.rig.device->ReusedCalls();
        for (Screen* screen : {&tracked, &full})
            DrawCalls(*screen, frames[f]);
        ASSERT_EQ(Pixels(*tracked.back), Pixels(*full.back));
        for (Screen* screen : {&tracked, &full})
            screen->Present();
        ASSERT_EQ(tracked.rig.presenter->Pixels(), full.rig.presenter->Pixels());
        const int64_t reused = tracked.rig.device->ReusedCalls() - reusedBefore;
        if (f > 0 && frames[f] == last) {
            // All five calls are taken over and nothing is drawn again.
            EXPECT_EQ(reused, 5);
            if (f > 1 && frames[f - 1] == frames[f - 2])
                EXPECT_EQ(tracked.rig.device->RedrawnTiles() - tilesBefore, 0);
        }
        if (frames[f] != last)
            EXPECT_LT(reused, 5);
        last = frames[f];
    }
}

TEST(DamageTracking, StillFramesAreNotPresentedAndMovesPresentTheirRows)
{
    const FrameCase c{"depth clear, opaque base", false, false, 1, false};
    for (bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "flipped" : "copied");
        Screen screen(true, fullScreen);
        auto& presenter = *screen.rig.presenter;
        for (int f = 0; f < 3; ++f) {
            DrawFrame(screen, c, f);
            screen.Present();
        }
        // Frame 2 equalled frame 1 (and frame 0, drawn into the other buffer of a flip).
        const int settled = presenter.FrameCount();
        EXPECT_LE(settled, 2);
        DrawFrame(screen, c, 2);
        screen.Present();
        EXPECT_EQ(presenter.FrameCount(), settled);
        // The gliding sprite moves: only rows about it are presented.
        DrawFrame(screen, c, 3);
        screen.Present();
        EXPECT_EQ(presenter.FrameCount(), settled + 1);
        EXPECT_GT(screen.changedRows, 0);
        EXPECT_LE(screen.changedRows, 40);
        // ... and only the columns about it.
        EXPECT_GT(screen.changedColumns, 0);
        EXPECT_LE(screen.changedColumns, 48);
        // With tracking off every frame is drawn and presented in full.
        screen.rig.hardware->SetDamageTracking(false);
        DrawFrame(screen, c, 3);
        screen.Present();
        EXPECT_EQ(presenter.FrameCount(), settled + 2);
        EXPECT_EQ(screen.changedRows, fullScreen ? 480 : screen.back->Height());
    }
}

// Two sprites far apart on the same rows move at once: each is presented
// in its own columns, not in one strip spanning both, and the picture stays
// that of a full redraw.
TEST(DamageTracking, ChangesFarApartOnTheSameRowsArePresentedApart)
{
    for (bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "flipped" : "copied");
        Screen tracked(true, fullScreen, 1, 320, 160), full(false, fullScreen, 1, 320, 160);
        const float right = float(tracked.back->Width()) - 30.0f;
        for (int f = 0; f < 6; ++f) {
            for (Screen* screen : {&tracked, &full}) {
                DisplayRig& rig = screen->rig;
                const float w = float(screen->back->Width()), h = float(screen->back->Height());
                rig.device->Clear(kClearTarget | kClearDepth, 0xFF203040, 1.0f);
                rig.device->BeginScene();
                rig.SetStage(kOpModulate, kArgTexture, kArgDiffuse, kOpModulate, kArgTexture, kArgDiffuse);
                rig.device->SetTexture(0, screen->ground);
                rig.SetBlend(false, kBlendOne, kBlendZero);
                auto base = DisplayRig::Quad(-0.5f, -0.5f, w - 0.5f, h - 0.5f, 0xFFFFFFFFu);
                rig.device->DrawPrimitive(kTriangleFan, kVertexScreen, base.data(), 4, 0);
                rig.device->SetTexture(0, screen->sprite);
                rig.SetBlend(true, kBlendSrcAlpha, kBlendInvSrcAlpha);
                const float y = 60.0f + 1.5f * float(std::min(f, 4));
                Sprite(rig, 30.0f, y, 6.0f, 0.0f, 0xFFFFFFFFu);
                Sprite(rig, right, y, 6.0f, 0.0f, 0xFFFFFFFFu);
                rig.device->EndScene();
                screen->Present();
            }
            ASSERT_EQ(tracked.rig.presenter->Pixels(), full.rig.presenter->Pixels()) << "frame " << f;
            if (f >= 2 && f <= 4) {
                EXPECT_GT(tracked.changedColumns, 0) << "frame " << f;
                EXPECT_LE(tracked.changedColumns, 48) << "frame " << f;
            }
        }
    }
}

// A small picture put onto the finished frame (the cursor, before the
// frame is shown) is drawn over again in the next frame only in the tiles
// (bands of 16 rows, 32 columns) it covered.
TEST(DamageTracking, APictureCopiedOntoTheFrameRedrawsOnlyTheTilesUnderIt)
{
    struct Mark {
        int x, y;
        int64_t tiles;
    };
    const Mark marks[] = {{70, 50, 1}, {94, 46, 4}, {0, 0, 1}, {156, 116, 1}, {20, 30, 2}};
    const FrameCase c{"depth clear, opaque base", false, false, 1, false};
    Screen tracked(true, false), full(false, false);
    for (int f = 0; f < 3; ++f)
        for (Screen* screen : {&tracked, &full})
            DrawFrame(*screen, c, 12);
    for (const Mark& mark : marks) {
        SCOPED_TRACE("mark at " + std::to_string(mark.x) + ", " + std::to_string(mark.y));
        for (Screen* screen : {&tracked, &full}) {
            auto picture = screen->rig.MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFFFF00FFu), PixelLayout::kXrgb8888);
            ASSERT_EQ(screen->back->BltFast(mark.x, mark.y, picture.get(), nullptr, kBltFastWait), kDisplayOk);
        }
        const int64_t before = tracked.rig.device->RedrawnTiles();
        for (Screen* screen : {&tracked, &full})
            DrawFrame(*screen, c, 12);
        ASSERT_EQ(Pixels(*tracked.back), Pixels(*full.back));
        EXPECT_EQ(tracked.rig.device->RedrawnTiles() - before, mark.tiles);
        // Those tiles changed when drawn: the next frame looks at them once more.
        for (int f = 0; f < 2; ++f)
            DrawFrame(tracked, c, 12);
    }
}

// Shapes far beyond any edge (a broken animation's vertices) draw nothing
// and leave the frame as a full redraw draws it.
TEST(DamageTracking, ShapesFarOffTheScreenDrawNothing)
{
    Screen tracked(true, false), whole(false, false);
    for (Screen* screen : {&tracked, &whole}) {
        DisplayRig& rig = screen->rig;
        rig.device->Clear(kClearTarget | kClearDepth, 0xFF203040, 1.0f);
        rig.device->BeginScene();
        rig.SetStage(kOpModulate, kArgTexture, kArgDiffuse, kOpModulate, kArgTexture, kArgDiffuse);
        rig.device->SetTexture(0, screen->sprite);
        Sprite(rig, 40, 40, 8, 0, 0xFFFFFFFFu);
        for (float far : {-1e30f, 1e30f, -3e9f, 3e9f})
            for (bool vertical : {false, true})
                Sprite(rig, vertical ? 40 : far, vertical ? far : 40, 4, 0, 0xFFFFFFFFu);
        rig.device->EndScene();
    }
    EXPECT_EQ(Pixels(*tracked.back), Pixels(*whole.back));
}

TEST(DamageTracking, AnUncoveredWindowIsPresentedWhole)
{
    Screen screen(true, false);
    const FrameCase c{"depth clear, opaque base", false, false, 1, false};
    for (int f = 0; f < 3; ++f) {
        DrawFrame(screen, c, f);
        screen.Present();
    }
    const int frames = screen.rig.presenter->FrameCount();
    screen.rig.driver->PresentPending();
    EXPECT_EQ(screen.rig.presenter->FrameCount(), frames);
    screen.rig.hardware->NoteScreenLost();
    screen.rig.driver->PresentPending();
    EXPECT_EQ(screen.rig.presenter->FrameCount(), frames + 1);
    EXPECT_EQ(screen.changedRows, screen.back->Height());
}

TEST(DamageTracking, ANewFlipChainShowsItsFirstPictureWhole)
{
    // The first chain shows a picture; a new chain (as after a switch of
    // mode) whose two buffers are still equal must not leave it on screen.
    Screen screen(true, true);
    const FrameCase c{"depth clear, opaque base", false, false, 1, false};
    DrawFrame(screen, c, 0);
    screen.Present();
    ASSERT_NE(screen.rig.presenter->At(100, 100), 0xFF000000u);
    screen.rig.device.reset();
    screen.back.reset();
    screen.primary.reset();
    SurfaceRequest request;
    request.caps = kSurfacePrimary | kSurfaceFlip | kSurfaceComplex | kSurface3dDevice;
    request.backBufferCount = 1;
    std::shared_ptr<DisplaySurface> primary;
    ASSERT_EQ(screen.rig.driver->CreateSurface(request, primary), kDisplayOk);
    const int frames = screen.rig.presenter->FrameCount();
    ASSERT_EQ(primary->Flip(), kDisplayOk);
    EXPECT_EQ(screen.rig.presenter->FrameCount(), frames + 1);
    EXPECT_EQ(screen.rig.presenter->At(100, 100), 0xFF000000u);
}

TEST(DamageTracking, TheCheckFindsAPictureThatDiffersFromAFullRedraw)
{
    // A write that bypasses the surface's bookkeeping (as a fault in a
    // writer would) leaves a band that the tracker believes unchanged: the
    // check must catch the difference.
    Screen screen(true, false);
    screen.rig.hardware->SetDamageCheck(true);
    const FrameCase c{"colour clear", true, false, 1, false};
    for (int f = 0; f < 3; ++f)
        DrawFrame(screen, c, f);
    EXPECT_EQ(screen.rig.hardware->DamageMismatches(), 0);
    screen.back->FinishPendingDraws();
    reinterpret_cast<uint32_t*>(screen.back->Level(0).Row(5))[5] ^= 0xFFFFFFu;
    DrawFrame(screen, c, 2);
    screen.back->FinishPendingDraws();
    EXPECT_EQ(screen.rig.hardware->DamageMismatches(), 1);
}

}  // namespace

namespace {

// A dialog's panel: transparent rounded corners, a translucent rim and an
// opaque inside.
std::vector<uint32_t> PanelTexels(int w, int h)
{
    std::vector<uint32_t> texels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = std::max({0, 8 - x, x - (w - 9)}), dy = std::max({0, 8 - y, y - (h - 9)});
            const bool rim = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            const uint32_t alpha = dx * dx + dy * dy > 64 ? 0 : rim ? 0x80 : 0xFF;
            texels[size_t(y) * size_t(w) + size_t(x)] = alpha << 24 | uint32_t((x * 7 + y * 13) * 0x010203) % 0xFFFFFF;
        }
    return texels;
}

struct PanelCase {
    const char* name;
    uint32_t diffuse;
    uint32_t destBlend;
    bool alphaTest;
    bool depthBeneath;   // what moves beneath writes depth
    bool hides;          // the panel stands in for what lies beneath its inside
};

}  // namespace

// Something moving only beneath an opaque panel (a floating picture under a
// dialog) changes nothing on the screen: the tiles wholly inside the panel
// are not drawn again. A panel that lets any of the target through hides
// nothing. Every frame equals a full redraw either way.
TEST(DamageTracking, AnOpaquePanelHidesWhatMovesBeneathIt)
{
    const PanelCase cases[] = {
        {"opaque, normal blend", 0xFFFFFFFFu, kBlendInvSrcAlpha, false, false, true},
        {"opaque, alpha tested, tinted", 0xFFC0E0FFu, kBlendInvSrcAlpha, true, false, true},
        {"diffuse alpha 254", 0xFEFFFFFFu, kBlendInvSrcAlpha, false, false, false},
        {"additive", 0xFFFFFFFFu, kBlendOne, false, false, false},
        {"depth written beneath", 0xFFFFFFFFu, kBlendInvSrcAlpha, false, true, false},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Screen tracked(true, false, 1, 320, 160), full(false, false, 1, 320, 160);
        std::shared_ptr<DisplaySurface> panels[2];
        int n = 0;
        for (Screen* screen : {&tracked, &full})
            panels[n++] = screen->rig.MakeTexture(128, 64, PanelTexels(128, 64));
        for (int f = 0; f < 8; ++f) {
            const int64_t tilesBefore = tracked.rig.device->RedrawnTiles();
            n = 0;
            for (Screen* screen : {&tracked, &full}) {
                DisplayRig& rig = screen->rig;
                rig.device->SetRenderState(RenderState::kZEnable, 0);
                BeginWithBackdrop(*screen, kClearDepth, 0xFFFFFFFFu);
                // Beneath the panel's inside only: columns 96 .. 159, rows 48 .. 79.
                rig.device->SetTexture(0, screen->sprite);
                rig.device->SetRenderState(RenderState::kZEnable, c.depthBeneath ? 1 : 0);
                rig.device->SetRenderState(RenderState::kZWriteEnable, c.depthBeneath ? 1 : 0);
                rig.device->SetRenderState(RenderState::kZFunc, kCompareAlways);
                Sprite(rig, 112.0f + 3.5f * float(f), 63.0f, 6.0f, 0.3f * float(f), 0xFFFFFFFFu);
                rig.device->SetRenderState(RenderState::kZEnable, 0);
                rig.device->SetTexture(0, panels[n++]);
                rig.SetStage(kOpModulate, kArgTexture, kArgDiffuse, kOpModulate, kArgTexture, kArgDiffuse);
                rig.SetBlend(true, kBlendSrcAlpha, c.destBlend);
                rig.device->SetRenderState(RenderState::kAlphaTestEnable, c.alphaTest ? 1 : 0);
                rig.device->SetRenderState(RenderState::kAlphaFunc, kCompareGreater);
                rig.device->SetRenderState(RenderState::kAlphaRef, 0);
                auto panel = DisplayRig::Quad(63.5f, 31.5f, 191.5f, 95.5f, c.diffuse);
                rig.device->DrawPrimitive(kTriangleFan, kVertexScreen, panel.data(), 4, 0);
                rig.device->SetRenderState(RenderState::kAlphaTestEnable, 0);
                rig.device->EndScene();
            }
            ASSERT_EQ(Pixels(*tracked.back), Pixels(*full.back)) << "frame " << f;
            for (Screen* screen : {&tracked, &full})
                screen->Present();
            ASSERT_EQ(tracked.rig.presenter->Pixels(), full.rig.presenter->Pixels()) << "frame " << f;
            const int64_t redrawn = tracked.rig.device->RedrawnTiles() - tilesBefore;
            // The first frames settle (every tile drawn, then looked at once more).
            if (f >= 3 && c.hides)
                EXPECT_EQ(redrawn, 0) << "frame " << f;
            else if (f >= 3)
                EXPECT_GT(redrawn, 0) << "frame " << f;
        }
    }
}

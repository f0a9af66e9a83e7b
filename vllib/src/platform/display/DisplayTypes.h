// Plain records shared by the display device's objects: surface requests and
// descriptions, display modes, driver and device descriptions.
#pragma once

#include "platform/display/PixelFormat.h"

#include <array>
#include <cstdint>
#include <string>

// An opaque window handle handed through to the window layer.
using DisplayWindow = void*;

// A driver or device identity: 16 bytes, all zero for "none".
struct DisplayGuid {
    std::array<uint32_t, 4> words{};
    bool IsNull() const { return words == std::array<uint32_t, 4>{}; }
    bool operator==(const DisplayGuid&) const = default;
};

enum SurfaceCaps : uint32_t {
    kSurfacePrimary = 0x1,
    kSurfaceBackBuffer = 0x2,
    kSurfaceOffscreen = 0x4,
    kSurfaceTexture = 0x8,
    kSurfaceDepth = 0x10,
    kSurfaceVideoMemory = 0x20,
    kSurfaceSystemMemory = 0x40,
    kSurfaceFlip = 0x80,
    kSurfaceComplex = 0x100,
    kSurface3dDevice = 0x200,
    kSurfaceMipmap = 0x400,
    kSurfaceManaged = 0x800,    // a texture whose memory the device may evict
};

// What CreateSurface is asked for. Zero width and height take the display
// mode's size (primary surfaces always do); a format with bitCount 0 takes
// the display mode's format.
struct SurfaceRequest {
    uint32_t caps = kSurfaceOffscreen;
    int width = 0;
    int height = 0;
    PixelFormat format{};
    int backBufferCount = 0;      // primary with kSurfaceFlip: a flipping chain
    int mipLevels = 1;            // textures: 0 means a full chain
    bool hintAntialias = false;   // accepted and ignored: the rasteriser does not antialias
};

struct SurfaceDesc {
    uint32_t caps = 0;
    int width = 0;
    int height = 0;
    int pitch = 0;                // bytes between rows
    int mipLevels = 1;
    PixelFormat format{};
};

// What Lock hands out: the first pixel of the locked rectangle and the pitch.
struct LockedRect {
    void* bits = nullptr;
    int pitch = 0;
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;
    bool operator==(const DisplayMode&) const = default;
};

// The machine's desktop as the window layer sees it.
struct DesktopInfo {
    int width = 1024;
    int height = 768;
    int bitsPerPixel = 32;
    int colours = -1;             // -1 above 256 colours, else the palette size
    int refreshRate = 60;
};

// One display driver of the enumeration; the first is the primary driver (null guid).
struct DisplayDriverInfo {
    DisplayGuid guid;
    std::string description;
    std::string name;
};

// The identity that a driver reports about itself.
struct DisplayDeviceIdentifier {
    std::string driver = "vldisplay";
    std::string description = "Vellacor software display device";
    uint32_t versionHigh = 0x00010000;
    uint32_t versionLow = 0;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subSysId = 0;
    uint32_t revision = 0;
    DisplayGuid guid{{0x564C4449u, 0x53504C41u, 0x59444556u, 0x49434531u}};
};

// Driver capabilities.
struct DisplayCaps {
    uint64_t totalVideoMemory = 0;
    uint64_t freeVideoMemory = 0;
};

enum CooperativeFlags : uint32_t {
    kCoopNormal = 0x8,
    kCoopExclusive = 0x10,
    kCoopFullScreen = 0x1,
    kCoopFpuPreserve = 0x400,
};

// Rendering device description and capabilities.
enum DeviceCapsFlags : uint32_t {
    kDeviceHardwareRaster = 0x1,
    kDeviceHardwareTransform = 0x2,
    kDeviceSeparateTextureMemories = 0x4,
};

enum ShadeCapsFlags : uint32_t {
    kShadeColorGouraud = 0x1,
    kShadeSpecularGouraud = 0x2,
};

enum TextureCapsFlags : uint32_t {
    kTexturePow2 = 0x1,
    kTextureSquareOnly = 0x2,
};

// Render bit depths as flags.
constexpr uint32_t BitDepthFlag(int bits)
{
    return bits == 8 ? 0x800u : bits == 16 ? 0x400u : bits == 24 ? 0x200u : bits == 32 ? 0x100u : 0u;
}

struct RenderDeviceDesc {
    DisplayGuid guid{{0x564C5253u, 0x4F465452u, 0x41535445u, 0x52495A31u}};
    std::string name = "Vellacor rasteriser";
    std::string description = "Deterministic software rasteriser";
    uint32_t deviceCaps = kDeviceHardwareRaster | kDeviceHardwareTransform;
    uint32_t renderBitDepths = BitDepthFlag(16) | BitDepthFlag(32);
    uint32_t shadeCaps = kShadeColorGouraud | kShadeSpecularGouraud;
    uint32_t textureCaps = kTexturePow2;
    int maxTextureWidth = 2048;
    int maxTextureHeight = 2048;
    int maxTextureAspectRatio = 2048;
    // Some adapters accept line lists and light no pixel; false makes this
    // device one of them.
    bool drawsLines = true;
    bool SupportsDepth(int bits) const { return (renderBitDepths & BitDepthFlag(bits)) != 0; }
};

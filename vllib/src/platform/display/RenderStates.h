// Render states, texture-stage states and their values, primitive types and
// vertex formats of the rendering device.
#pragma once

#include <cstdint>

enum class RenderState {
    kZEnable,
    kZWriteEnable,
    kZFunc,
    kAlphaTestEnable,
    kAlphaRef,
    kAlphaFunc,
    kAlphaBlendEnable,
    kSrcBlend,
    kDestBlend,
    kCullMode,
    kShadeMode,
    kSpecularEnable,
    kClipping,
    kLighting,
    kAmbient,
    kTextureFactor,
    kColorVertex,
    kNormalizeNormals,
    kDiffuseMaterialSource,
    kAmbientMaterialSource,
    kSpecularMaterialSource,
    kEmissiveMaterialSource,
    kWrap0,
    kAntialias,
    kDitherEnable,
    kCount
};

enum class StageState {
    kColorOp,
    kColorArg1,
    kColorArg2,
    kAlphaOp,
    kAlphaArg1,
    kAlphaArg2,
    kAddressU,
    kAddressV,
    kMagFilter,
    kMinFilter,
    kMipFilter,
    kCount
};

enum BlendFactor : uint32_t {
    kBlendZero = 1,
    kBlendOne,
    kBlendSrcColor,
    kBlendInvSrcColor,
    kBlendSrcAlpha,
    kBlendInvSrcAlpha,
    kBlendDestAlpha,
    kBlendInvDestAlpha,
    kBlendDestColor,
    kBlendInvDestColor,
};

enum CompareFunc : uint32_t {
    kCompareNever = 1,
    kCompareLess,
    kCompareEqual,
    kCompareLessEqual,
    kCompareGreater,
    kCompareNotEqual,
    kCompareGreaterEqual,
    kCompareAlways,
};

enum CullMode : uint32_t { kCullNone = 1, kCullClockwise, kCullCounterClockwise };
enum ShadeMode : uint32_t { kShadeFlat = 1, kShadeGouraud };
enum AntialiasMode : uint32_t { kAntialiasNone = 0, kAntialiasSortIndependent = 2 };
enum MaterialSource : uint32_t { kMaterialFromMaterial = 0, kMaterialFromDiffuse, kMaterialFromSpecular };

enum TextureOp : uint32_t {
    kOpDisable = 1,
    kOpSelectArg1,
    kOpSelectArg2,
    kOpModulate,
    kOpModulate2x,
    kOpModulate4x,
    kOpAdd,
    kOpAddSigned,
    kOpSubtract,
};

// Arguments of a texture stage, with two modifiers that may be or-ed in.
enum TextureArg : uint32_t {
    kArgDiffuse = 0,
    kArgCurrent = 1,
    kArgTexture = 2,
    kArgTextureFactor = 3,
    kArgSpecular = 4,
    kArgSelectMask = 0xF,
    kArgComplement = 0x10,
    kArgAlphaReplicate = 0x20,
};

enum TextureAddress : uint32_t { kAddressWrap = 1, kAddressMirror, kAddressClamp };
enum TextureFilter : uint32_t { kFilterNone = 0, kFilterPoint, kFilterLinear };

enum class TransformKind { kWorld, kView, kProjection };

// Primitive types, numbered as the engine passes them.
enum PrimitiveType : int {
    kPointList = 1,
    kLineList = 2,
    kLineStrip = 3,
    kTriangleList = 4,
    kTriangleStrip = 5,
    kTriangleFan = 6,
};

// The three 32-byte vertex layouts, numbered as the engine passes them:
// {x, y, z, rhw, diffuse, specular, u, v} already in screen pixels;
// {x, y, z, reserved, diffuse, specular, u, v} transformed, unlit;
// {x, y, z, nx, ny, nz, u, v} transformed and lit.
enum VertexFormat : uint32_t {
    kVertexScreen = 0x1C4,
    kVertexColoured = 0x1E2,
    kVertexNormal = 0x112,
};

constexpr int kVertexStride = 32;

enum ClearFlags : uint32_t { kClearTarget = 1, kClearDepth = 2 };

// The rectangle of the render target that drawing maps to, in pixels.
struct RenderViewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
    bool operator==(const RenderViewport&) const = default;
};

struct MaterialColour {
    float r = 0, g = 0, b = 0, a = 0;
};

struct RenderMaterial {
    MaterialColour diffuse;
    MaterialColour ambient;
    MaterialColour specular;
    MaterialColour emissive;
    float power = 0;
};

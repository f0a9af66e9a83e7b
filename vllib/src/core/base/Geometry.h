// Small value types of drawing, layout and hit testing: rectangles, vectors,
// matrices (row vectors, translation in the last row) and colours.
#pragma once

#include <cstdint>

struct TPoint {
    int x = 0;
    int y = 0;
};

// right and bottom are exclusive; nothing keeps a rectangle normalised.
struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    TRect() = default;
    TRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(const TPoint& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
    // This becomes the smallest rectangle holding a and b.
    void Union(const TRect& a, const TRect& b);
    // This becomes the overlap of a and b; empty (right <= left or bottom <= top)
    // when they do not overlap, left so for callers to test.
    void Intersect(const TRect& a, const TRect& b);
    bool operator==(const TRect&) const = default;
};

struct TVec2 {
    float x = 0;
    float y = 0;

    TVec2() = default;
    TVec2(float ax, float ay) : x(ax), y(ay) {}
    TVec2 Copy() const { return *this; }

    TVec2& operator+=(const TVec2& o) { x += o.x; y += o.y; return *this; }
    TVec2& operator-=(const TVec2& o) { x -= o.x; y -= o.y; return *this; }
    TVec2& operator*=(float s) { x *= s; y *= s; return *this; }
    TVec2& operator/=(float s) { x /= s; y /= s; return *this; }
    TVec2 operator-() const { return TVec2(-x, -y); }

    float LengthSquared() const { return x * x + y * y; }
    float Length() const;
    // Divides by the length unless it is exactly 0.
    TVec2& Normalize();
};

inline TVec2 operator+(const TVec2& a, const TVec2& b) { return TVec2(a.x + b.x, a.y + b.y); }
inline TVec2 operator-(const TVec2& a, const TVec2& b) { return TVec2(a.x - b.x, a.y - b.y); }
inline TVec2 operator*(const TVec2& v, float s) { return TVec2(v.x * s, v.y * s); }
inline TVec2 operator*(float s, const TVec2& v) { return TVec2(v.x * s, v.y * s); }
inline float Dot(const TVec2& a, const TVec2& b) { return a.x * b.x + a.y * b.y; }

struct TVec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    TVec3() = default;
    TVec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    TVec3(const TVec2& v, float az) : x(v.x), y(v.y), z(az) {}

    TVec3& operator+=(const TVec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const;
};

inline float Dot(const TVec3& a, const TVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct TVec4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    TVec4() = default;
    TVec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
};

// 3x3 matrix for 2D transforms: (x, y) maps to
// (x*m[0][0] + y*m[1][0] + m[2][0], x*m[0][1] + y*m[1][1] + m[2][1]).
struct TMat3 {
    float m[3][3];

    TMat3() { SetIdentity(); }
    TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);
    void SetIdentity();

    // A rotation by an angle in radians: rows (cos, sin, 0), (-sin, cos, 0), (0, 0, 1).
    static TMat3 Rotation(float angle);
    // These change the linear part only; the translation row stays.
    void Rotate(float angle);
    void Scale(float sx, float sy);
    void ScaleUniform(float s) { Scale(s, s); }
};

TVec2 operator*(const TVec2& point, const TMat3& matrix);
TMat3 operator*(const TMat3& left, const TMat3& right);
// The product of the 2x2 linear parts; the third row comes from left.
TMat3 MultiplyLinear(const TMat3& left, const TMat3& right);

// 4x4 matrix of the 3D projection, row vectors.
struct TMat4 {
    TVec4 row[4];

    TMat4();
    float& At(int r, int c) { return (&row[r].x)[c]; }
    float At(int r, int c) const { return (&row[r].x)[c]; }
    // A perspective projection with a field-of-view angle in radians, an aspect
    // factor and a centre offset (cx, cy) in -1..1.
    void SetPerspective(float nearZ, float farZ, float angle, float aspect, float cx, float cy);
};

struct TColor {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    TColor() = default;
    TColor(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
    // Channels given as 0..255.
    TColor(int ar, int ag, int ab, int aa) : r(ar / 255.0f), g(ag / 255.0f), b(ab / 255.0f), a(aa / 255.0f) {}
};

// A packed colour: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
struct TColor32 {
    uint32_t argb = 0;

    TColor32() = default;
    TColor32(uint32_t word) : argb(word) {}
    TColor32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : argb(Pack(a, r, g, b)) {}
    // Each channel times 255, truncated toward zero.
    TColor32(const TColor& c);

    operator uint32_t() const { return argb; }
    uint8_t GetA() const { return uint8_t(argb >> 24); }
    uint8_t GetR() const { return uint8_t(argb >> 16); }
    uint8_t GetG() const { return uint8_t(argb >> 8); }
    uint8_t GetB() const { return uint8_t(argb); }
    void SetA(uint8_t v) { argb = (argb & 0x00FFFFFFu) | uint32_t(v) << 24; }
    void SetR(uint8_t v) { argb = (argb & 0xFF00FFFFu) | uint32_t(v) << 16; }
    void SetG(uint8_t v) { argb = (argb & 0xFFFF00FFu) | uint32_t(v) << 8; }
    void SetB(uint8_t v) { argb = (argb & 0xFFFFFF00u) | v; }

    static uint32_t Pack(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
    {
        return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }
};

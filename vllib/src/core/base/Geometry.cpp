// Rectangle, vector, matrix and colour arithmetic.
#include "core/base/Geometry.h"

#include <algorithm>
#include <cmath>

// The result is complete before it is assigned, so a or b may be this rectangle. An empty
// rectangle still counts: (0,0,0,0) with (10,10,20,20) gives (0,0,20,20).
void TRect::Union(const TRect& a, const TRect& b)
{
    *this = TRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom));
}

// Rectangles apart give a negative extent: (0,0,10,10) with (20,0,30,10) has left 20 and right 10,
// a width of -10.
void TRect::Intersect(const TRect& a, const TRect& b)
{
    *this = TRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom));
}

float TVec2::Length() const
{
    return std::sqrt(LengthSquared());
}

TVec2& TVec2::Normalize()
{
    float length = Length();
    if (length != 0.0f)
        *this /= length;
    return *this;
}

float TVec3::Length() const
{
    return std::sqrt(LengthSquared());
}

TMat3::TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
    : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}}
{
}

void TMat3::SetIdentity()
{
    *this = TMat3(1, 0, 0, 0, 1, 0, 0, 0, 1);
}

TMat3 TMat3::Rotation(float angle)
{
    // Taken in double precision: a quarter turn's cosine comes out as the
    // same tiny float on every build.
    float c = float(std::cos(double(angle)));
    // With row vectors a quarter turn takes (1, 0) to about (0, 1).
    float s = float(std::sin(double(angle)));
    return TMat3(c, s, 0, -s, c, 0, 0, 0, 1);
}

// The rotation is the right-hand factor, so it acts after the linear part already there; swapping
// the factors would matter after an uneven scale.
void TMat3::Rotate(float angle)
{
    *this = MultiplyLinear(*this, Rotation(angle));
}

void TMat3::Scale(float sx, float sy)
{
    *this = MultiplyLinear(*this, TMat3(sx, 0, 0, 0, sy, 0, 0, 0, 1));
}

TVec2 operator*(const TVec2& p, const TMat3& t)
{
    return TVec2(p.x * t.m[0][0] + p.y * t.m[1][0] + t.m[2][0], p.x * t.m[0][1] + p.y * t.m[1][1] + t.m[2][1]);
}

TMat3 operator*(const TMat3& left, const TMat3& right)
{
    // The left matrix acts first on a point, and its translation passes through the right one as
    // well.
    TMat3 result;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result.m[i][j] = left.m[i][0] * right.m[0][j] + left.m[i][1] * right.m[1][j] + left.m[i][2] * right.m[2][j];
    return result;
}

TMat3 MultiplyLinear(const TMat3& left, const TMat3& right)
{
    TMat3 result;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j)
            result.m[i][j] = left.m[i][0] * right.m[0][j] + left.m[i][1] * right.m[1][j];
        // The right matrix's translation is ignored and the left's is copied unchanged: a
        // translation of (5, 7) scaled by 2 stays (5, 7), where operator* would make it (10, 14).
        result.m[i][2] = 0;
    }
    for (int j = 0; j < 3; ++j)
        result.m[2][j] = left.m[2][j];
    return result;
}

TMat4::TMat4()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            At(r, c) = r == c ? 1.0f : 0.0f;
}

namespace {

// The projection's shift for a centre offset; a full offset would divide by 0.
float CentreShift(float offset)
{
    float distance = std::fabs(offset);
    // An offset of 0.5 gives 0.5 / 0.5 = 1, and -0.5 gives -1. Past a full offset the divisor
    // turns negative and the sign flips, hence the range -1..1.
    return distance == 1.0f ? -10000.0f : offset / (1.0f - distance);
}

}  // namespace

void TMat4::SetPerspective(float nearZ, float farZ, float angle, float aspect, float cx, float cy)
{
    // The cotangent of half the angle: a quarter turn gives 1, and a narrower angle magnifies
    // more. The angle must not be 0, which would divide by 0.
    float k = std::cos(angle / 2) / std::sin(angle / 2);
    *this = TMat4();
    At(0, 0) = k * aspect;
    At(1, 1) = k;
    // The full offset is tested here again because negating the shift would turn its -10000 into
    // +10000.
    At(2, 0) = std::fabs(cx) == 1.0f ? -10000.0f : -CentreShift(cx);
    At(2, 1) = CentreShift(cy);
    // Depth runs from 0 at nearZ to 1 at farZ once divided by w, which the 1 in the third row
    // makes equal to z. With planes 1 and 2 the terms are 2 and -2: z = 1 gives 0, z = 2 gives 2 /
    // 2 = 1. The planes must differ.
    At(2, 2) = farZ / (farZ - nearZ);
    At(2, 3) = 1;
    At(3, 2) = -nearZ * farZ / (farZ - nearZ);
    At(3, 3) = 0;
}

namespace {

// A channel in 0..1 as a byte, truncated toward zero; out-of-range values are
// held at the ends instead of wrapping.
uint8_t ChannelByte(float value)
{
    float scaled = value * 255.0f;
    // Written as a negation so that a NaN also gives 0; converting one to a byte is undefined. In
    // range, 0.5 scales to 127.5 and gives 127.
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255 : uint8_t(scaled);
}

}  // namespace

TColor32::TColor32(const TColor& c) : argb(Pack(ChannelByte(c.a), ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b)))
{
}

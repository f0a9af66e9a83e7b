// The engine's blend modes, as the renderer and draw specifications pass them.
#pragma once

using TBlendMode = int;

constexpr TBlendMode kBlendNormal = 0;
constexpr TBlendMode kBlendOpaque = 1;
constexpr TBlendMode kBlendAdditiveAlpha = 2;
constexpr TBlendMode kBlendSubtractive = 3;
constexpr TBlendMode kBlendMultiplicative = 4;
// In a draw specification: keep the mode that is set.
constexpr TBlendMode kBlendKeep = -1;

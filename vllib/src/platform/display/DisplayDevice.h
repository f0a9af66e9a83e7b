// The software display device: everything the engine's display code uses, in one include.
//
// Objects, from the machine down:
// - DisplayHardware: the machine (desktop, display modes, video-memory budget,
//   drivers and rendering devices, texture and depth formats, injected faults,
//   surface loss, the presenter, rasteriser threads). Current() is the
//   process's; tests install their own with SetCurrent().
// - DisplayDriver: a driver object. Enumerate / Create, SetCooperativeLevel
//   (kCoopNormal, kCoopExclusive | kCoopFullScreen), TestCooperativeLevel,
//   EnumDisplayModes / SetDisplayMode / RestoreDisplayMode / GetDisplayMode,
//   GetCaps (video memory), CreateSurface (SurfaceRequest), CreateClipper,
//   RestoreAllSurfaces, GetMonitorFrequency, GetDeviceIdentifier,
//   WaitForVerticalBlank, FlipToGdiSurface, GetRenderDriver, PresentPending.
// - DisplaySurface: Lock / Unlock (pitch in bytes), Blt (copy, stretch,
//   colour fill, source colour key), BltFast, Flip, GetFlipStatus /
//   GetBltStatus, IsLost / Restore, GetAttachedBackBuffer, AddAttachedDepth,
//   SetClipper, SetColorKey, GetDC / ReleaseDC with SurfaceDc::StretchFrom.
// - RenderDriver: EnumDevices (RenderDeviceDesc: caps, bit depths, texture
//   limits), EnumDepthFormats, EnumTextureFormats, CreateDevice,
//   EvictManagedTextures.
// - RenderDevice: BeginScene / EndScene, Clear, SetRenderState,
//   SetTextureStageState (stage 0), SetTexture, SetTransform, SetViewport,
//   SetMaterial, Get/SetRenderTarget, DrawPrimitive, DrawIndexedPrimitive
//   (triangle lists, strips and fans of the 32-byte vertices kVertexScreen,
//   kVertexColoured, kVertexNormal; line lists of kVertexScreen).
// - TextureUtil: CreateTexture (the device's size and format rules),
//   LoadTextureFromMemory (ARGB in, converted, mipmaps rebuilt).
// - DisplayPresenter: KeepFramePresenter (headless, keeps the frame, writes
//   PNG) here; SdlWindowPresenter in platform/display/sdl (the window).
//
// Results are DisplayResult codes (DisplayResult.h): kDisplayOk, or a failure
// such as kErrSurfaceLost, kErrOutOfVideoMemory, kErrUnsupportedMode,
// kErrWasStillDrawing, kErrWrongMode, kErrNoExclusiveMode,
// kErrExclusiveModeAlreadySet, kErrSceneNotInScene, kErrDeviceNeedsFallback,
// kErrDesktopTooFewColours. Any call listed in DisplayCall can be made to fail
// with any code through DisplayHardware::Faults(); LoseSurfaces() loses every
// surface until it is restored.
//
// Pixel rules: pixel centres lie on integer screen coordinates, texel centres
// at (i + 0.5) / size, and a pixel belongs to a triangle when its centre is
// inside or on a top or left edge. A line lights the pixels whose diamond it
// leaves (LineRaster.h). Rasterisation does not antialias, picks one mipmap
// level per shape (no blending between levels, none for perspective
// shapes), and draws no points or line strips. The engine's usual states
// (32-bit targets, texture and diffuse colour, its blend modes) take a fast
// path, on AVX2 when the processor has it and SSE2 otherwise; every path
// gives the same pixels as the general one.
#pragma once

#include "platform/display/DisplayDriver.h"
#include "platform/display/DisplayHardware.h"
#include "platform/display/DisplayPresenter.h"
#include "platform/display/DisplayResult.h"
#include "platform/display/DisplaySurface.h"
#include "platform/display/RenderDevice.h"
#include "platform/display/RenderDriver.h"
#include "platform/display/RenderStates.h"
#include "platform/display/TextureUtil.h"

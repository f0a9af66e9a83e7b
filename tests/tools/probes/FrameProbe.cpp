// A program that starts the engine, draws one known frame through the
// renderer into its window, and writes the display device's own back buffer
// to $VL_FRAME_PROBE_OUT (width, height, then ARGB rows, native order). It
// draws the same frame again whenever the window needs it, until a close
// request. $VL_FRAME_PROBE_SIZE ("640x480") sets another display size, one
// that the full screen has too; Alt+Return then switches to it and back.
// $VL_FRAME_PROBE_EVENTS names a file to which every key and character event
// and every switch to or from the full screen is added as a line "type code
// modifiers" as it comes.
#include "platform/app/RunEngine.h"
#include "platform/app/Settings.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/app/TPlatform.h"
#include "platform/window/TPlatformEvent.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"
#include "platform/renderer/TVertex.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

int gWidth = 320;
int gHeight = 240;

// A texture made by size loses its pixels when the display is built again:
// they are painted before every frame.
void PaintChecker(const TTextureRef& texture)
{
    TColor32* texels;
    int pitch;
    if (!texture || !texture->Lock(&texels, &pitch))
        return;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texels[y * pitch + x] = ((x + y) & 1) ? TColor32::Pack(160, 250, 40, 20) : TColor32::Pack(255, 20, 60, 230);
    texture->Unlock();
}

void Quad(TRenderer& renderer, const TVec2 corners[4], const uint32_t colours[4])
{
    TVertex v[4];
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        v[i].x = corners[i].x;
        v[i].y = corners[i].y;
        v[i].z = 0.1f;
        v[i].rhw = 0.5f;
        v[i].diffuse = colours[i];
        v[i].specular = 0xFF000000u;
        v[i].u = us[i];
        v[i].v = vs[i];
    }
    TVertexSet set(v, 4);
    renderer.DrawVertices(6, set);
}

// Gradients, a stretched and a rotated blended texture, additive light and fills.
void DrawFrame(TRenderer& renderer, const TTextureRef& checker)
{
    PaintChecker(checker);
    if (!renderer.BeginDraw(false))
        return;
    renderer.Begin2d();
    renderer.FillRect(TRect(0, 0, gWidth, gHeight), TColor(0.1f, 0.1f, 0.2f, 1.0f));
    const TVec2 whole[4] = {TVec2(10, 10), TVec2(310, 10), TVec2(310, 120), TVec2(10, 120)};
    const uint32_t gradient[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    Quad(renderer, whole, gradient);
    renderer.SetTexture(checker);
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xC0FFFFFFu};
    const TVec2 stretched[4] = {TVec2(20, 130), TVec2(150, 130), TVec2(150, 230), TVec2(20, 230)};
    Quad(renderer, stretched, white);
    TVec2 rotated[4];
    for (int i = 0; i < 4; ++i) {
        float angle = 0.5f + float(i) * 1.5707964f;
        rotated[i] = TVec2(230 + 55 * std::cos(angle), 175 + 55 * std::sin(angle));
    }
    renderer.SetBlendMode(kBlendAdditiveAlpha);
    Quad(renderer, rotated, white);
    renderer.SetBlendMode(kBlendNormal);
    renderer.SetTexture(nullptr);
    renderer.FillRect(TRect(160, 200, 180, 220), TColor(1.0f, 0.8f, 0.0f, 1.0f));
    renderer.End2d();
    renderer.EndDraw(true);
}

void WriteBackBuffer(const char* path)
{
    const std::shared_ptr<DisplaySurface>& back = TDxDisplayHandler::GetInstance()->GetState().mBackBuffer;
    LockedRect locked;
    FILE* file = path ? std::fopen(path, "wb") : nullptr;
    if (!file || !back || back->Lock(nullptr, locked) != kDisplayOk) {
        if (file)
            std::fclose(file);
        return;
    }
    int size[2] = {back->Width(), back->Height()};
    std::fwrite(size, sizeof size, 1, file);
    std::vector<uint32_t> row(static_cast<size_t>(size[0]));
    for (int y = 0; y < size[1]; ++y) {
        ConvertRowToArgb(back->Layout(), static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch),
                         row.data(), size[0]);
        std::fwrite(row.data(), 4, row.size(), file);
    }
    back->Unlock();
    std::fclose(file);
}

bool IsNoted(const TPlatformEvent& event)
{
    return event.type == kEventKeyDown || event.type == kEventKeyUp || event.type == kEventChar ||
           event.type == kEventCharWide || event.type == kEventToggleFullScreen;
}

void NoteEvent(FILE* file, const TPlatformEvent& event)
{
    if (!file || !IsNoted(event))
        return;
    std::fprintf(file, "%d %d %d\n", event.type, event.code, event.modifiers);
    std::fflush(file);
}

int GameMain(TPlatform* platform, TPlatform*)
{
    platform->SetDisplay(gWidth, gHeight, false);
    platform->SetWindowTitle("FrameProbe");
    TRenderer& renderer = *TRenderer::GetInstance();
    TTextureRef checker = TTexture::Create(8, 8, true);
    DrawFrame(renderer, checker);
    WriteBackBuffer(std::getenv("VL_FRAME_PROBE_OUT"));
    uint32_t lastFrame = platform->GetTime();
    const char* eventsPath = std::getenv("VL_FRAME_PROBE_EVENTS");
    FILE* events = eventsPath ? std::fopen(eventsPath, "w") : nullptr;
    TPlatformEvent event;
    for (platform->GetNextEvent(&event); event.type != kEventQuit; platform->GetNextEvent(&event)) {
        NoteEvent(events, event);
        if (event.type == kEventClose)
            platform->PostQuit(0);
        if (event.type == kEventRepaint || platform->GetTime() - lastFrame > 200) {
            DrawFrame(renderer, checker);
            lastFrame = platform->GetTime();
        }
    }
    if (events)
        std::fclose(events);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (const char* size = std::getenv("VL_FRAME_PROBE_SIZE"))
        std::sscanf(size, "%dx%d", &gWidth, &gHeight);
    SetSetting("publisher", "FrameProbe");
    SetSetting("gamename", "FrameProbe");
    SetSetting("encryptionkey", "kvrnoqtaMELD");
    std::string commandLine = "--multiple";
    for (int i = 1; i < argc; ++i)
        commandLine += std::string(" ") + argv[i];
    RunEngine(commandLine.c_str(), GameMain, false);
    return 0;
}

// A test harness module: replaces the command line with $VL_TEST_HARNESS_LINE,
// keeps the last frame that the program presented, and when the game has
// ended writes what it saw to $VL_TEST_HARNESS_TRACE and that frame, as a
// binary PPM picture, to $VL_TEST_HARNESS_FRAME.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string gSeen;
int gHandle = 1;
int gFrames = 0;
int gWidth = 0;
int gHeight = 0;
std::vector<uint32_t> gPixels;

void WriteTrace(bool ownHandle)
{
    const char* trace = std::getenv("VL_TEST_HARNESS_TRACE");
    FILE* file = trace ? std::fopen(trace, "w") : nullptr;
    if (!file)
        return;
    std::fprintf(file, "hook saw [%s], quit %s\n", gSeen.c_str(), ownHandle ? "with its handle" : "?");
    std::fclose(file);
}

void WriteFrame()
{
    const char* path = std::getenv("VL_TEST_HARNESS_FRAME");
    FILE* file = path && gFrames > 0 ? std::fopen(path, "wb") : nullptr;
    if (!file)
        return;
    std::fprintf(file, "P6\n%d %d\n255\n", gWidth, gHeight);
    for (uint32_t pixel : gPixels) {
        unsigned char rgb[3] = {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)};
        std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* TestHook(const char** commandLine)
{
    gSeen = *commandLine;
    if (const char* line = std::getenv("VL_TEST_HARNESS_LINE"))
        *commandLine = line;
    return &gHandle;
}

extern "C" __attribute__((visibility("default"))) void TestFrame(void* handle, const uint32_t* pixels, int width,
                                                                 int height, int pitchPixels)
{
    if (handle != &gHandle || !pixels || width <= 0 || height <= 0)
        return;
    ++gFrames;
    gWidth = width;
    gHeight = height;
    gPixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            gPixels[size_t(y) * size_t(width) + size_t(x)] = pixels[size_t(y) * size_t(pitchPixels) + size_t(x)];
}

extern "C" __attribute__((visibility("default"))) void TestQuit(void* handle)
{
    WriteTrace(handle == &gHandle);
    WriteFrame();
}

// The mixer under a game's heaviest load: 32 streamed voices, mono and
// stereo at 11,025 to 48,000 Hz and at different volumes, mixed for 60 s of
// output on the stepped null output. Each voice's two-second buffer is
// refilled half by half from samples made beforehand (no decoding), as the
// service thread refills streaming buffers every 550 ms. Reports the mixing
// CPU time divided by the audio time ("cpu_per_audio"; the goal is below
// 0.005, half a percent of one core).
#include "BenchOnce.h"
#include "platform/sound/mixer/MixerDevice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kVoices = 32;
constexpr uint32_t kSeconds = 60;
constexpr uint32_t kUpkeepMs = 550;

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One voice: its buffer and the samples it streams from, in a loop.
struct Voice {
    std::shared_ptr<AudioBuffer> buffer;
    std::vector<int16_t> source;   // ten seconds, interleaved
    size_t position = 0;           // in samples
    int lastHalf = 0;

    void FillHalf(int half)
    {
        const uint32_t halfBytes = buffer->Bytes() / 2;
        void* region = nullptr;
        uint32_t bytes = 0;
        if (buffer->Lock(half == 1 ? 0 : halfBytes, halfBytes, &region, &bytes, nullptr, nullptr) != kMixerOk)
            return;
        // As a spooler copies from a sound decoded whole, wrapping at its end.
        auto* out = static_cast<int16_t*>(region);
        for (size_t done = 0, count = bytes / 2; done < count;) {
            size_t run = std::min(count - done, source.size() - position);
            std::memcpy(out + done, source.data() + position, run * 2);
            done += run;
            position = (position + run) % source.size();
        }
        buffer->Unlock(region, bytes, nullptr, 0);
        lastHalf = half;
    }

    // The half that has played, as a streaming buffer's upkeep chooses it.
    void Upkeep()
    {
        uint32_t play = 0;
        uint32_t write = 0;
        buffer->GetCurrentPosition(&play, &write);
        const uint32_t half = buffer->Bytes() / 2;
        int index = write < half ? 2 : play > half ? 1 : 0;
        if (index != 0 && index != lastHalf)
            FillHalf(index);
    }
};

std::vector<Voice> MakeVoices(AudioDevice& device)
{
    const uint32_t rates[] = {11025, 22050, 32000, 44100, 48000};
    std::vector<Voice> voices(kVoices);
    for (int i = 0; i < kVoices; ++i) {
        Voice& voice = voices[i];
        AudioFormat format{rates[i % 5], uint32_t(1 + i % 2), 16};
        AudioBufferDesc desc{kBufferCtrlVolume, (format.BytesPerSecond() * 2 + 7) / 8 * 8, format};
        device.CreateBuffer(desc, &voice.buffer);
        voice.buffer->SetVolume(-(i * 97) % 3000);
        const size_t frames = size_t(format.rate) * 10;
        voice.source.resize(frames * format.channels);
        for (size_t f = 0; f < frames; ++f)
            for (uint32_t c = 0; c < format.channels; ++c)
                voice.source[f * format.channels + c] =
                    int16_t(8000 * std::sin(2 * M_PI * (220.0 + 40 * i + 110 * c) * double(f) / format.rate));
        voice.FillHalf(1);
        voice.buffer->Play(true);
    }
    return voices;
}

void BM_Mix32StreamedVoices(benchmark::State& state)
{
    auto hardware = std::make_shared<AudioHardware>();
    auto output = std::make_shared<NullAudioOutput>(NullAudioOutput::Clock::kStepped, 1024);
    hardware->SetOutput(output);
    std::shared_ptr<AudioDevice> device;
    AudioDevice::Create(&device, hardware);
    std::vector<Voice> voices = MakeVoices(*device);
    double cpu = 0.0;
    double audio = 0.0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        for (uint32_t ms = 0; ms < kSeconds * 1000; ms += kUpkeepMs) {
            output->Step(uint64_t(kUpkeepMs) * kMixRate / 1000);
            for (Voice& voice : voices)
                voice.Upkeep();
        }
        cpu += ThreadSeconds() - start;
        audio += kSeconds;
    }
    state.counters["cpu_per_audio"] = cpu / audio;
    state.counters["voices"] = kVoices;
}

}  // namespace

BENCHMARK(BM_Mix32StreamedVoices)->Unit(benchmark::kMillisecond)->Iterations(IterationsOr(3));

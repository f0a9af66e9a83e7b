/*
 * Swaps the platform's sound manager for one that plays into a captured, hand-stepped output, and
 * gives tests fixture samples to compare that capture with. SoundTest copies the sounds into
 * place, then RunSound builds a rig around each body. Within it, time moves only through Advance,
 * which AdvanceUntil repeats, so the mix does not depend on the machine's speed.
 */
#include "SoundRig.h"

#include "platform/app/TPlatform.h"
#include "platform/sound/TSoundManager.h"
#include "platform/sound/TSoundStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <filesystem>

std::string SoundFixture(const std::string& name)
{
    return std::string(VL_SOUND_FIXTURE_DIR) + "/" + name + ".ogg";
}

std::vector<int16_t> DecodeOgg(const std::string& path, int* channels, long* rate)
{
    std::vector<int16_t> samples;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        ADD_FAILURE() << "cannot decode " << path;
        return samples;
    }
    // The info belongs to the open file, so its values are copied out before ov_clear.
    vorbis_info* info = ov_info(&file, -1);
    if (channels)
        *channels = info->channels;
    if (rate)
        *rate = info->rate;
    char block[4096];
    int bitstream = 0;
    long got;
    // ov_read is asked for little-endian, signed 16-bit words and returns bytes, so 4096 bytes
    // append 2048 samples. Zero at the end or a negative error stops the loop, keeping what was
    // decoded so far.
    while ((got = ov_read(&file, block, sizeof block, 0, 2, 1, &bitstream)) > 0) {
        const auto* words = reinterpret_cast<const int16_t*>(block);
        samples.insert(samples.end(), words, words + got / 2);
    }
    ov_clear(&file);
    return samples;
}

std::vector<int16_t> Concat(std::vector<int16_t> a, const std::vector<int16_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int16_t> Head(const std::vector<int16_t>& samples, size_t count)
{
    // Clamping keeps the copy inside the list; 3 samples with a count of 5 gain two zeros.
    std::vector<int16_t> head(samples.begin(), samples.begin() + std::min(count, samples.size()));
    head.resize(count, 0);
    return head;
}

bool AllSilent(const std::vector<int16_t>& samples, size_t from, size_t to)
{
    // Positions past the end are clamped, so a range wholly beyond the samples counts as silent.
    // `from` must not exceed `to`.
    return std::all_of(samples.begin() + std::min(from, samples.size()), samples.begin() + std::min(to, samples.size()),
                       [](int16_t s) { return s == 0; });
}

SoundRig::SoundRig(TPlatform* platform, const TPrepare& prepare)
    : mPlatform(platform), mHardware(std::make_shared<AudioHardware>()),
      mOutput(std::make_shared<NullAudioOutput>(NullAudioOutput::Clock::kStepped))
{
    TPlatformData* data = platform->GetData();
    delete data->mSoundManager;
    data->mSoundManager = nullptr;
    mHardware->SetOutput(mOutput);
    mOutput->SetCapture(true);
    if (prepare)
        prepare(*mHardware);
    // The hardware is made current before the manager is created, with capture already on, so the
    // first mixed frames are kept.
    AudioHardware::SetCurrent(mHardware);
    platform->CreateSoundManager();
}

SoundRig::~SoundRig()
{
    TPlatformData* data = mPlatform->GetData();
    // The manager goes while its hardware is still current and held by the rig; the platform is
    // left without one.
    delete data->mSoundManager;
    data->mSoundManager = nullptr;
    AudioHardware::SetCurrent(nullptr);
}

TSoundManager* SoundRig::Manager()
{
    return mPlatform->GetSoundManager();
}

void SoundRig::ServicePass()
{
    TSoundLock lock;
    Manager()->Service();
}

void SoundRig::Advance(uint32_t ms, bool update)
{
    while (ms > 0) {
        // 120 ms runs as passes of 50, 50 and 20. FramesIn drops fractions: 50 ms is exactly 2205
        // frames, but 5 ms is 220, not 220.5.
        uint32_t pass = std::min<uint32_t>(ms, 50);
        mOutput->Step(FramesIn(pass));
        mClock.Advance(pass);
        ServicePass();
        if (update)
            Manager()->Update();
        ms -= pass;
    }
}

uint32_t SoundRig::AdvanceUntil(const std::function<bool()>& done, uint32_t limit, bool update)
{
    uint32_t elapsed = 0;
    // `done` is tested before each step, so 0 means it held already; other results are multiples
    // of 50.
    while (!done() && elapsed < limit) {
        Advance(50, update);
        elapsed += 50;
    }
    return elapsed;
}

TSoundStream* SoundRig::StreamOf(const std::shared_ptr<TSoundInstance>& voice)
{
    return voice ? voice->GetStream() : nullptr;
}

int32_t SoundRig::VolumeOf(const std::shared_ptr<TSoundInstance>& voice)
{
    // Stays 1 when there is no voice, stream or buffer to ask.
    int32_t volume = 1;
    TSoundStream* stream = StreamOf(voice);
    if (stream && stream->GetBuffer())
        stream->GetBuffer()->GetVolume(&volume);
    return volume;
}

bool SoundRig::IsBufferPlaying(const std::shared_ptr<TSoundInstance>& voice)
{
    uint32_t status = 0;
    TSoundStream* stream = StreamOf(voice);
    return stream && stream->GetBuffer() && stream->GetBuffer()->GetStatus(&status) == kMixerOk &&
           (status & kStatusPlaying);
}

void RecordingCallBack::OnSoundFinished(const std::shared_ptr<TSoundInstance>& instance,
                                        const std::shared_ptr<TSound>& next)
{
    // Recorded first, so `mThen` already finds this call in the list.
    mCalls.push_back({instance, next});
    if (mThen)
        mThen(instance, next);
}

SoundTest::SoundTest()
{
    std::filesystem::create_directories(mTemp / "wd/assets/audio");
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(VL_SOUND_FIXTURE_DIR))
        if (entry.path().extension() == ".ogg")
            std::filesystem::copy_file(entry.path(), mTemp / ("wd/assets/audio/" + entry.path().filename().string()));
}

void SoundTest::RunSound(const std::function<void(SoundRig&)>& body, const SoundRig::TPrepare& prepare,
                         const std::string& arguments)
{
    Run(arguments, [&](TPlatform* platform) {
        // The rig is destroyed when the body returns, while the platform still exists.
        SoundRig rig(platform, prepare);
        body(rig);
    });
}

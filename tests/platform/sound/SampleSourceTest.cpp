// Sample sources over the fixture files: which source a name and a preload
// flag give, what they read, and vorbisfile's callbacks over engine files
// and memory.
#include "SoundRig.h"

#include "core/files/TFile.h"
#include "platform/app/Settings.h"
#include "platform/sound/OggCallbacks.h"
#include "platform/sound/TMemDataSource.h"
#include "platform/sound/TOggDataSource.h"
#include "platform/sound/TSoundDataSource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// Offset and count are bytes, and count must be even: the buffer holds count / 2 samples while
// Read may fill all count bytes. The result is cut to what was read, so a short read gives a short
// vector and a read past the end an empty one.
std::vector<int16_t> ReadAll(TSoundDataSource& source, uint32_t offset, uint32_t count)
{
    std::vector<int16_t> samples(count / 2);
    uint32_t got = source.Read(reinterpret_cast<uint8_t*>(samples.data()), offset, count);
    samples.resize(got / 2);
    return samples;
}

struct SeekCase {
    ogg_int64_t offset;
    int whence;
    int result;
    long position;
};

// Each seek's result and the position after it, through a pair of callbacks.
template <class Handle>
void CheckSeeks(Handle* handle, const std::vector<SeekCase>& seeks, int (*seek)(void*, ogg_int64_t, int),
                long (*tell)(void*))
{
    // The seeks share one handle, so a relative entry starts where the one before it ended;
    // reordering a table changes its expected positions.
    for (const SeekCase& c : seeks) {
        EXPECT_EQ(seek(handle, c.offset, c.whence), c.result) << c.offset << " " << c.whence;
        EXPECT_EQ(tell(handle), c.position) << c.offset << " " << c.whence;
    }
}

// Takes bytes like ReadAll, two to a sample. The range is not checked and must lie inside the
// samples.
std::vector<int16_t> Slice(const std::vector<int16_t>& samples, size_t byteOffset, size_t bytes)
{
    return {samples.begin() + byteOffset / 2, samples.begin() + (byteOffset + bytes) / 2};
}

}  // namespace

class SampleSourceTest : public SoundTest {};

TEST_F(SampleSourceTest, TheSourceDependsOnThePreloadFlagAndTheSoundsLength)
{
    struct Case {
        const char* name;
        bool forceStream;
        const char* setting;
        bool decodedWhole;
    };
    // A forced stream wins even over the setting "1". Without it, "1" decodes even the music
    // whole, and under "0" the length decides: the short effect is decoded whole, the phrases are
    // streamed.
    const Case cases[] = {
        {"audio/effect_mono", false, "0", true},      {"audio/effect_mono", true, "0", false},
        {"audio/phrase_stereo", false, "0", false},   {"audio/music_stereo", true, "1", false},
        {"audio/music_stereo.ogg", false, "1", true}, {"audio/phrase_mono.ogg", false, "0", false},
    };
    RunSound([&](SoundRig&) {
        for (const Case& c : cases) {
            SetSetting("keepogguncompressed", c.setting);
            std::shared_ptr<TSoundDataSource> source = CreateSoundDataSource(c.name, c.forceStream);
            ASSERT_TRUE(source) << c.name;
            EXPECT_EQ(dynamic_cast<TMemDataSource*>(source.get()) != nullptr, c.decodedWhole) << c.name;
            int channels = 0;
            long rate = 0;
            // Mid(6) drops "audio/". The fixture path brings its own ".ogg", so a name that
            // already had the extension ends up with two and loses one here.
            std::string file = SoundFixture(TString(c.name).Mid(6).CStr());
            if (file.ends_with(".ogg.ogg"))
                file.resize(file.size() - 4);
            std::vector<int16_t> decoded = DecodeOgg(file, &channels, &rate);
            EXPECT_EQ(source->GetLength(), decoded.size() * 2) << c.name;
            EXPECT_EQ(source->GetChannels(), uint32_t(channels)) << c.name;
            EXPECT_EQ(source->GetSampleRate(), uint32_t(rate)) << c.name;
            // The decoded count covers all channels together: twice that is the length in bytes,
            // and dividing it by channels and then by rate gives seconds.
            EXPECT_NEAR(source->GetDuration(), double(decoded.size()) / channels / rate, 1e-6) << c.name;
            EXPECT_EQ(ReadAll(*source, 0, uint32_t(decoded.size() * 2)), decoded) << c.name;
        }
    });
}

TEST_F(SampleSourceTest, NamesWithoutASourceGiveNone)
{
    RunSound([&](SoundRig&) {
        EXPECT_FALSE(CreateSoundDataSource("audio/missing", true));
        EXPECT_FALSE(CreateSoundDataSource("audio/missing.ogg", false));
        EXPECT_FALSE(CreateSoundDataSource("audio/effect_mono.wav", false));
        // These three names fail without the message. The check has to come before
        // "audio/invalid", which does leave it in the log.
        EXPECT_FALSE(LogHas("OGG file could not be opened"));
        EXPECT_FALSE(CreateSoundDataSource("audio/invalid", true));
        EXPECT_TRUE(LogHas("OGG file could not be opened"));
    });
}

TEST_F(SampleSourceTest, ReadsStopAtTheEnd)
{
    RunSound([&](SoundRig&) {
        for (bool whole : {true, false}) {
            std::shared_ptr<TSoundDataSource> source = CreateSoundDataSource("audio/effect_mono", !whole);
            const uint32_t length = uint32_t(source->GetLength());
            std::vector<int16_t> all = ReadAll(*source, 0, length);
            EXPECT_TRUE(ReadAll(*source, length, 100).empty()) << whole;
            // From the middle to beyond the end: the decoder cannot go there
            // and must not deliver from where it stood.
            EXPECT_EQ(ReadAll(*source, 400, 100), Slice(all, 400, 100)) << whole;
            EXPECT_TRUE(ReadAll(*source, length + 1000, 100).empty()) << whole;
            // Byte 500 is where the last successful read ended, so this shows that the failed read
            // in between did not disturb the one that follows.
            EXPECT_EQ(ReadAll(*source, 500, 100), Slice(all, 500, 100)) << whole;
            EXPECT_EQ(ReadAll(*source, length - 10, 100), Slice(all, length - 10, 10)) << whole;
        }
    });
}

// Two voices of one streamed sound read the one decoder at their own places in turn.
TEST_F(SampleSourceTest, ReadsAtAlternatingOffsetsEachGetTheirOwnSamples)
{
    RunSound([&](SoundRig&) {
        std::vector<int16_t> decoded = DecodeOgg(SoundFixture("phrase_stereo"));
        for (bool stream : {true, false}) {
            std::shared_ptr<TSoundDataSource> source = CreateSoundDataSource("audio/phrase_stereo", stream);
            uint32_t a = 0;
            uint32_t b = 100000;
            // Each turn jumps 100000 bytes ahead and then back to where the first voice stopped.
            // In the sixth turn the first voice reads up to 105840, into the part where the second
            // began.
            for (int turn = 0; turn < 6; ++turn) {
                EXPECT_EQ(ReadAll(*source, a, 17640), Slice(decoded, a, 17640)) << turn;
                EXPECT_EQ(ReadAll(*source, b, 17640), Slice(decoded, b, 17640)) << turn;
                a += 17640;
                b += 17640;
            }
        }
    });
}

TEST_F(SampleSourceTest, FileCallbacksReadWholeItemsAndRefuseSeeksTheyCannotMake)
{
    RunSound([&](SoundRig&) {
        mTemp.Write("wd/assets/ten.bin", "0123456789");
        TFile* file = FileOpen("::assets/ten.bin", kFileReadBinary);
        ASSERT_NE(file, nullptr);
        char items[16] = {};
        // There is room for 12 bytes but the file has 10: two whole items of 4 count, and the
        // position is 8, so the incomplete third item is not consumed.
        EXPECT_EQ(OggFileRead(items, 4, 3, file), 2u);
        EXPECT_EQ(std::string(items, 8), "01234567");
        EXPECT_EQ(OggFileTell(file), 8);
        // From 6, a step of -7 would land before the start, as would 11 back from the end: both
        // are refused and the position stays 6. The unknown whence 99 counts from the start and
        // gives 1; the huge offset is refused.
        CheckSeeks(file,
                   {{3, SEEK_SET, 0, 3},
                    {2, SEEK_CUR, 0, 5},
                    {-4, SEEK_END, 0, 6},
                    {-7, SEEK_CUR, -1, 6},
                    {-11, SEEK_END, -1, 6},
                    {1, 99, 0, 1},
                    {ogg_int64_t(1) << 62, SEEK_SET, -1, 1}},
                   &OggFileSeek, &OggFileTell);
        EXPECT_EQ(OggFileClose(file), 0);
    });
}

TEST(OggMemoryFile, CallbacksReadAndSeekInsideTheCopy)
{
    auto* memory = new TOggMemoryFile;
    memory->data = {'a', 'b', 'c', 'd', 'e'};
    memory->size = 5;
    char out[8] = {};
    EXPECT_EQ(OggMemRead(out, 1, 3, memory), 3u);
    EXPECT_EQ(OggMemRead(out + 3, 1, 8, memory), 2u);
    EXPECT_EQ(std::string(out, 5), "abcde");
    EXPECT_EQ(OggMemRead(out, 1, 8, memory), 0u);
    // The memory callbacks clamp where the file ones refuse: 9 in 5 bytes stops at 5, and -9 from
    // there stops at 0. An unknown whence is the error here, and leaves the position alone.
    CheckSeeks(memory,
               {{2, SEEK_SET, 0, 2},
                {1, SEEK_CUR, 0, 3},
                {-1, SEEK_END, 0, 4},
                {9, SEEK_SET, 0, 5},
                {-9, SEEK_CUR, 0, 0},
                {1, 99, -1, 0}},
               &OggMemSeek, &OggMemTell);
    EXPECT_EQ(OggMemClose(memory), 0);
}

// The spooler over sources held in the test: regions filled across the end,
// with and without looping, from sources that deliver less than they claim.
#include "platform/sound/TSoundDataSource.h"
#include "platform/sound/TStreamSpooler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Bytes 1, 2, 3, ... of which only the first `deliverable` can be read.
class CountingSource : public TSoundDataSource {
public:
    // Keeps two lengths apart: length is what the source claims through GetLength, deliverable is
    // how many bytes Read really hands out. A test makes a truncated source by passing a smaller
    // second number.
    CountingSource(uint32_t length, uint32_t deliverable, uint32_t channels = 1, uint32_t rate = 1000)
        : mLength(length), mDeliverable(deliverable), mChannels(channels), mRate(rate)
    {
    }
    uint32_t Read(uint8_t* destination, uint32_t offset, uint32_t count) override
    {
        // The offset is compared first because the unsigned subtraction would wrap for an offset
        // past mDeliverable. With 3 deliverable bytes, a read of 8 at offset 2 gives 1 and a read
        // at offset 3 gives 0.
        uint32_t n = offset < mDeliverable ? std::min(count, mDeliverable - offset) : 0;
        for (uint32_t i = 0; i < n; ++i)
            destination[i] = uint8_t(offset + i + 1);
        return n;
    }
    uint64_t GetLength() override { return mLength; }
    uint32_t GetSampleRate() override { return mRate; }
    uint32_t GetChannels() override { return mChannels; }
    // Counts two bytes per sample: 4000 bytes of stereo at 1000 Hz last 4000 / (2 * 2 * 1000) = 1
    // second.
    double GetDuration() override { return double(mLength) / (2.0 * mChannels * mRate); }

private:
    uint32_t mLength;
    uint32_t mDeliverable;
    uint32_t mChannels;
    uint32_t mRate;
};

struct FillResult {
    bool more;
    uint32_t written;
    std::vector<uint8_t> bytes;
};

FillResult FillOnce(TStreamSpooler& spooler, uint32_t count, bool loop)
{
    // The region starts as 0xEE, so bytes that Fill leaves untouched cannot pass for the zeros of
    // silence.
    FillResult result{false, 0, std::vector<uint8_t>(count, 0xEE)};
    result.more = spooler.Fill(count, result.bytes.data(), &result.written, loop);
    return result;
}

}  // namespace

TEST(StreamSpooler, FillsRegionByRegionAndEndsWithSilence)
{
    TStreamSpooler spooler(std::make_shared<CountingSource>(10, 10));
    FillResult first = FillOnce(spooler, 4, false);
    EXPECT_TRUE(first.more);
    EXPECT_EQ(first.written, 4u);
    EXPECT_EQ(first.bytes, (std::vector<uint8_t>{1, 2, 3, 4}));
    FillOnce(spooler, 4, false);
    // Eight of the ten bytes are used up, so this region gets 9 and 10 and is padded with zeros.
    // The written count covers the source's bytes and not the padding.
    FillResult last = FillOnce(spooler, 4, false);
    EXPECT_FALSE(last.more);
    EXPECT_EQ(last.written, 2u);
    EXPECT_EQ(last.bytes, (std::vector<uint8_t>{9, 10, 0, 0}));
    FillResult after = FillOnce(spooler, 3, false);
    EXPECT_FALSE(after.more);
    EXPECT_EQ(after.bytes, (std::vector<uint8_t>{0, 0, 0}));
}

TEST(StreamSpooler, ALoopingFillWrapsToTheStartInsideOneRegion)
{
    TStreamSpooler spooler(std::make_shared<CountingSource>(4, 4));
    // Ten bytes from a source of four take two whole passes and two bytes of a third, which leaves
    // the position at 2.
    FillResult result = FillOnce(spooler, 10, true);
    EXPECT_TRUE(result.more);
    EXPECT_EQ(result.written, 10u);
    EXPECT_EQ(result.bytes, (std::vector<uint8_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2}));
    EXPECT_EQ(spooler.GetPosition(), 2u);
}

// A short read is the source's end: a stream of a damaged file ends there.
TEST(StreamSpooler, ASourceThatDeliversLessThanItClaimsEndsWhereItStops)
{
    struct Case {
        uint32_t deliverable;
        bool loop;
        bool more;
        std::vector<uint8_t> bytes;
    };
    // The source claims 6 bytes in each case and the region asks for 8, so the claimed length
    // alone would put the end in the wrong place.
    const Case cases[] = {
        {3, false, false, {1, 2, 3, 0, 0, 0, 0, 0}},
        {3, true, true, {1, 2, 3, 1, 2, 3, 1, 2}},
        // Nothing from the start: looping would go round for ever.
        {0, true, false, {0, 0, 0, 0, 0, 0, 0, 0}},
        {0, false, false, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TStreamSpooler spooler(std::make_shared<CountingSource>(6, c.deliverable));
        FillResult result = FillOnce(spooler, 8, c.loop);
        EXPECT_EQ(result.more, c.more) << c.deliverable << " " << c.loop;
        EXPECT_EQ(result.bytes, c.bytes) << c.deliverable << " " << c.loop;
    }
}

// Wrapping from the middle is fine once; the read at the start decides.
TEST(StreamSpooler, ALoopingFillFromTheMiddleOfASourceThatDeliversNothingEnds)
{
    TStreamSpooler empty(std::make_shared<CountingSource>(6, 0));
    // At 1000 Hz mono this is one and a half frames, so the fill begins past byte 0 but inside the
    // claimed 6 bytes.
    empty.SetPosition(0.0015f);
    FillResult result = FillOnce(empty, 8, true);
    EXPECT_FALSE(result.more);
    EXPECT_EQ(result.written, 0u);
}

TEST(StreamSpooler, PositionsForTimesLandOnSampleFrames)
{
    struct Case {
        uint32_t channels;
        uint32_t rate;
        float seconds;
        uint32_t position;
    };
    // A time becomes whole frames before it becomes bytes: 0.0001 s at 44100 Hz is 4.41 frames, so
    // 4 frames of 4 bytes give 16. Times beyond the end stop at the length, 4000, and negative
    // ones at 0.
    const Case cases[] = {
        {1, 1000, 0.0f, 0},      {1, 1000, 0.5f, 1000},   {2, 1000, 0.5f, 2000},
        {2, 44100, 0.0001f, 16}, {2, 1000, 100.0f, 4000}, {1, 1000, -1.0f, 0},
    };
    for (const Case& c : cases) {
        TStreamSpooler spooler(std::make_shared<CountingSource>(4000, 4000, c.channels, c.rate));
        spooler.SetPosition(c.seconds);
        EXPECT_EQ(spooler.GetPosition(), c.position) << c.seconds;
        spooler.Rewind();
        EXPECT_EQ(spooler.GetPosition(), 0u);
    }
    // Without a source Fill still returns true and gives silence. The byte starts at 7 and the
    // count at 1, so both have to be overwritten for the checks to hold.
    TStreamSpooler none(nullptr);
    uint8_t byte = 7;
    uint32_t written = 1;
    EXPECT_TRUE(none.Fill(1, &byte, &written, false));
    EXPECT_EQ(byte, 0);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(none.GetDuration(), 0.0f);
}

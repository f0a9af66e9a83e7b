// TMemDataSource: a sound decoded whole into memory.
#pragma once

#include "platform/sound/TSoundDataSource.h"

#include <vector>

class TMemDataSource : public TSoundDataSource {
public:
    // Reads the whole of the source once; bytes it does not deliver are silence.
    explicit TMemDataSource(const std::shared_ptr<TSoundDataSource>& source);

    // Whether a sound of this many PCM bytes may be decoded whole.
    static bool CanHold(uint64_t length);

    uint32_t Read(uint8_t* destination, uint32_t offset, uint32_t count) override;
    uint64_t GetLength() override { return mData.size(); }
    uint32_t GetSampleRate() override { return mSampleRate; }
    uint32_t GetChannels() override { return mChannels; }
    double GetDuration() override { return mDuration; }

private:
    std::vector<uint8_t> mData;
    uint32_t mChannels = 0;
    uint32_t mSampleRate = 0;
    double mDuration = 0.0;
};

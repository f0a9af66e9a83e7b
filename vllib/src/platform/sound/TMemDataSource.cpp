// Sounds decoded whole.
#include "platform/sound/TMemDataSource.h"

#include "platform/sound/TSoundManager.h"

#include <algorithm>
#include <cstring>

namespace {

// Whole decoding is for effects; anything larger (a damaged or hostile file
// claiming hours of sound) stays compressed.
constexpr uint64_t kMaxWholeBytes = uint64_t(256) << 20;

}  // namespace

bool TMemDataSource::CanHold(uint64_t length)
{
    return length <= kMaxWholeBytes;
}

TMemDataSource::TMemDataSource(const std::shared_ptr<TSoundDataSource>& source)
    : mChannels(source->GetChannels()), mSampleRate(source->GetSampleRate()), mDuration(source->GetDuration())
{
    mData.assign(size_t(std::min(source->GetLength(), kMaxWholeBytes)), 0);
    if (!mData.empty())
        source->Read(mData.data(), 0, uint32_t(mData.size()));
}

uint32_t TMemDataSource::Read(uint8_t* destination, uint32_t offset, uint32_t count)
{
    TSoundLock lock;
    if (offset >= mData.size())
        return 0;
    uint32_t bytes = uint32_t(std::min<uint64_t>(count, mData.size() - offset));
    std::memcpy(destination, mData.data() + offset, bytes);
    return bytes;
}

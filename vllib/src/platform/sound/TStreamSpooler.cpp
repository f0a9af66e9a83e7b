// The stream spooler.
#include "platform/sound/TStreamSpooler.h"

#include "platform/sound/TSoundDataSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Reading begins at byte 0 unless SetPosition moves it. A null source is accepted: Fill then gives
// silence and reports no end.
TStreamSpooler::TStreamSpooler(std::shared_ptr<TSoundDataSource> source) : mSource(std::move(source)) {}

TStreamSpooler::~TStreamSpooler() = default;

bool TStreamSpooler::Fill(uint32_t count, uint8_t* destination, uint32_t* written, bool loop)
{
    std::memset(destination, 0, count);
    *written = 0;
    if (!mSource || count == 0)
        return true;
    // Positions are 32-bit: a longer source ends there.
    const uint64_t length = std::min<uint64_t>(mSource->GetLength(), UINT32_MAX);
    bool end = false;
    while (count > 0) {
        if (end)
            return false;
        const uint32_t from = mPosition;
        uint32_t wanted = count;
        // With length 1000 and position 900, a count of 200 is cut to 100 and marks the end. A
        // count of exactly 100 does not: the next Fill finds nothing left and reports it.
        if (uint64_t(mPosition) + count > length) {
            wanted = uint32_t(length > mPosition ? length - mPosition : 0);
            end = true;
        }
        uint32_t got = wanted > 0 ? mSource->Read(destination + *written, mPosition, wanted) : 0;
        // A short read counts as the end, whatever length the source states; the memset above has
        // already silenced the rest.
        if (got < wanted) {
            got = std::min(got, wanted);
            end = true;
        }
        mPosition += got;
        *written += got;
        count -= got;
        if (end && loop) {
            // A source that gives nothing from its start would loop for ever.
            if (from == 0 && got == 0)
                return false;
            end = false;
            mPosition = 0;
        }
    }
    return !end;
}

void TStreamSpooler::SetPosition(float seconds)
{
    // Written as a negation so that NaN also goes to the start.
    if (!mSource || !(seconds > 0.0f)) {
        mPosition = 0;
        return;
    }
    const uint64_t frameBytes = uint64_t(std::max(mSource->GetChannels(), 1u)) * 2;
    const uint64_t frames = uint64_t(std::floor(double(seconds) * mSource->GetSampleRate()));
    // The last bound is the highest 32-bit position on a frame, 4294967292 for 4-byte frames.
    mPosition = uint32_t(std::min<uint64_t>({frames * frameBytes, mSource->GetLength(), UINT32_MAX / frameBytes * frameBytes}));
}

float TStreamSpooler::GetDuration()
{
    return mSource ? float(mSource->GetDuration()) : 0.0f;
}

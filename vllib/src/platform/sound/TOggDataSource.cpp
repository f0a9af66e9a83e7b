// Ogg Vorbis sources.
#include "platform/sound/TOggDataSource.h"

#include "core/base/DebugLog.h"
#include "core/files/TFile.h"
#include "platform/app/Settings.h"
#include "platform/sound/OggCallbacks.h"
#include "platform/sound/TMemDataSource.h"
#include "platform/sound/TSoundManager.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>

namespace {

// Sounds shorter than this are decoded whole when preloaded.
constexpr double kDecodeWholeBelow = 2.0;

TOggDataSourceBuilder gOggBuilder;

// The whole file, or false when it cannot be read whole.
bool ReadWhole(TFile* file, TOggMemoryFile* memory)
{
    // The size is found by seeking to the end; the file must be rewound before the read, which
    // would otherwise start there.
    FileSeek(file, 0, kSeekEnd);
    long size = FileTell(file);
    FileSeek(file, 0, kSeekStart);
    // TOggMemoryFile keeps its size and position as int32_t, so a larger file is refused.
    if (size < 0 || size > INT32_MAX)
        return false;
    memory->data.resize(size_t(size));
    memory->size = int32_t(size);
    return FileRead(file, memory->data.data(), size) == size;
}

}  // namespace

void RegisterOggDataSourceBuilder()
{
    RegisterSoundDataSourceBuilder("ogg", &gOggBuilder);
}

TOggDataSource::TOggDataSource() = default;

TOggDataSource::~TOggDataSource()
{
    // ov_clear also runs the close callback, which frees the TFile or the TOggMemoryFile; the
    // smart pointer frees only the decoder structure. After a failed open there is no decoder to
    // clear.
    if (mDecoder)
        ov_clear(mDecoder.get());
}

bool TOggDataSource::Open(const TString& name, bool forceStream)
{
    auto* file = new TFile;
    if (!file->Open(name, kFileReadBinary) && !file->Open(name + ".ogg", kFileReadBinary)) {
        delete file;
        return false;
    }
    // OpenDecoder takes over the file whether it succeeds or fails, so it must not be deleted
    // here.
    if (!OpenDecoder(file, forceStream)) {
        DebugLog("OGG file could not be opened");
        return false;
    }
    vorbis_info* info = ov_info(mDecoder.get(), -1);
    mSampleRate = info ? uint32_t(info->rate) : 0;
    mChannels = info ? uint32_t(info->channels) : 0;
    mDuration = ov_time_total(mDecoder.get(), -1);
    ogg_int64_t frames = ov_pcm_total(mDecoder.get(), -1);
    // Decoded samples take 2 bytes per channel: 44100 stereo frames make 176400 bytes. An error
    // from ov_pcm_total is negative and gives length 0.
    mLength = frames > 0 ? uint64_t(frames) * mChannels * 2 : 0;
    if (mDuration < 0.0)
        mDuration = 0.0;
    mPositionKnown = ov_pcm_seek(mDecoder.get(), 0) == 0;
    mReadPosition = 0;
    return true;
}

// The decoder over the file, or over a memory copy of it (the file is then
// closed); on failure everything is freed.
bool TOggDataSource::OpenDecoder(TFile* file, bool forceStream)
{
    mDecoder = std::make_unique<OggVorbis_File>();
    if (forceStream) {
        // When opening fails, vorbisfile leaves the data source to the caller and does not run the
        // close callback, hence the explicit deletes in both branches.
        if (ov_open_callbacks(file, mDecoder.get(), nullptr, 0, OggFileCallbacks()) == 0)
            return true;
        delete file;
    } else {
        auto* memory = new TOggMemoryFile;
        bool read = ReadWhole(file, memory);
        delete file;
        if (read && ov_open_callbacks(memory, mDecoder.get(), nullptr, 0, OggMemCallbacks()) == 0)
            return true;
        delete memory;
    }
    // Without a decoder the destructor skips ov_clear and Read returns 0.
    mDecoder.reset();
    return false;
}

uint32_t TOggDataSource::Read(uint8_t* destination, uint32_t offset, uint32_t count)
{
    TSoundLock lock;
    if (!mDecoder || mChannels == 0)
        return 0;
    // Reads that follow on from each other skip the seek; only a jump or an unknown position needs
    // one.
    if (!mPositionKnown || offset != mReadPosition) {
        mReadPosition = offset;
        // ov_pcm_seek counts frames, not bytes: byte offset 4096 of a stereo sound is frame 1024.
        mPositionKnown = ov_pcm_seek(mDecoder.get(), ogg_int64_t(offset / (2 * mChannels))) == 0;
        // A failed seek leaves the decoder anywhere: nothing is delivered from there.
        if (!mPositionKnown)
            return 0;
    }
    uint32_t delivered = 0;
    while (delivered < count) {
        int bitstream = 0;
        int wanted = int(std::min<uint32_t>(count - delivered, INT_MAX));
        // Asks for little-endian, 16-bit, signed samples. One call may deliver far less than
        // wanted, so the loop goes on until the count is filled.
        long got = ov_read(mDecoder.get(), reinterpret_cast<char*>(destination + delivered), wanted, 0, 2, 1,
                           &bitstream);
        // Zero is the end of the sound and a negative value an error; either way the caller gets
        // the bytes decoded so far.
        if (got <= 0)
            break;
        delivered += uint32_t(got);
    }
    mReadPosition += delivered;
    return delivered;
}

std::shared_ptr<TSoundDataSource> TOggDataSourceBuilder::Build(const TString& name, bool forceStream)
{
    auto ogg = std::make_shared<TOggDataSource>();
    if (!ogg->Open(name, forceStream))
        return nullptr;
    if (forceStream)
        return ogg;
    // A stereo sound of 1.5 seconds at 44100 Hz becomes 264600 bytes of PCM. TMemDataSource reads
    // everything in its constructor, so the decoder and its compressed copy are released on
    // return. A sound that CanHold refuses falls through to the compressed source.
    if (ogg->GetDuration() < kDecodeWholeBelow || IsEnabled("keepogguncompressed")) {
        if (TMemDataSource::CanHold(ogg->GetLength()))
            return std::make_shared<TMemDataSource>(ogg);
        DebugLog("Sound too long to decode whole: %s", name.CStr());
    }
    return ogg;
}

// TOggDataSource: an Ogg Vorbis file decoded on demand through vorbisfile,
// read either from the file itself (streaming) or from a copy of the whole
// file held in memory.
#pragma once

#include "platform/sound/TSoundDataSource.h"

#include <memory>

class TFile;
struct OggVorbis_File;

class TOggDataSource : public TSoundDataSource {
public:
    TOggDataSource();
    ~TOggDataSource() override;

    // Opens the file (".ogg" appended when the name alone is not found);
    // false when it cannot be read or is not Ogg Vorbis ("OGG file could
    // not be opened" then).
    virtual bool Open(const TString& name, bool forceStream);

    uint32_t Read(uint8_t* destination, uint32_t offset, uint32_t count) override;
    uint64_t GetLength() override { return mLength; }
    uint32_t GetSampleRate() override { return mSampleRate; }
    uint32_t GetChannels() override { return mChannels; }
    double GetDuration() override { return mDuration; }

private:
    bool OpenDecoder(TFile* file, bool forceStream);

    uint32_t mSampleRate = 0;
    uint32_t mChannels = 0;
    double mDuration = 0.0;
    uint64_t mLength = 0;
    std::unique_ptr<OggVorbis_File> mDecoder;
    // The byte offset at which the decoder stands; unknown after a failed seek.
    uint64_t mReadPosition = 0;
    bool mPositionKnown = false;
};

class TOggDataSourceBuilder : public TSoundDataSourceBuilder {
public:
    // Streams from the file when asked; otherwise decodes sounds under two
    // seconds (every sound with the setting "keepogguncompressed") whole,
    // and keeps longer ones compressed in memory.
    std::shared_ptr<TSoundDataSource> Build(const TString& name, bool forceStream) override;
};

// Sample sources: a sound's 16-bit signed little-endian PCM at any byte
// offset, with its format and length, and the builders that make them by
// file extension.
#pragma once

#include "core/base/TString.h"

#include <cstdint>
#include <memory>

class TSoundDataSource {
public:
    virtual ~TSoundDataSource() = default;
    // Copies up to `count` bytes from `offset` into `destination`; the bytes delivered.
    virtual uint32_t Read(uint8_t* destination, uint32_t offset, uint32_t count) = 0;
    // Bytes of interleaved samples; a sample frame is 2 x channels bytes.
    virtual uint64_t GetLength() = 0;
    virtual uint32_t GetSampleRate() = 0;
    virtual uint32_t GetChannels() = 0;
    virtual double GetDuration() = 0;
};

class TSoundDataSourceBuilder {
public:
    virtual ~TSoundDataSourceBuilder() = default;
    // `forceStream` asks for a source that reads its file as it plays.
    virtual std::shared_ptr<TSoundDataSource> Build(const TString& name, bool forceStream) = 0;
};

// Registers a builder for an extension (without the dot), replacing an
// earlier one; the registry does not own it. Null removes the extension.
void RegisterSoundDataSourceBuilder(const TString& extension, TSoundDataSourceBuilder* builder);
// The Ogg Vorbis builder for "ogg"; the platform registers it at start-up.
void RegisterOggDataSourceBuilder();

// The source of a sound file: by the builder of its extension, else by the
// first registered extension under which name + "." + extension exists.
// Empty when nothing fits.
std::shared_ptr<TSoundDataSource> CreateSoundDataSource(const TString& name, bool forceStream);

// TStreamSpooler: reads a sample source's PCM from a byte position into a
// streaming buffer's regions, wrapping to the start for a looping voice.
#pragma once

#include <cstdint>
#include <memory>

class TSoundDataSource;

class TStreamSpooler {
public:
    explicit TStreamSpooler(std::shared_ptr<TSoundDataSource> source);
    virtual ~TStreamSpooler();
    TStreamSpooler(const TStreamSpooler&) = delete;
    TStreamSpooler& operator=(const TStreamSpooler&) = delete;

    // Fills `count` bytes of `destination` (silence where the source has
    // nothing) and counts the bytes delivered in `written`. True while the
    // source's end has not been reached; false once it has and loop is
    // false, or when a looping source delivers nothing from its start.
    virtual bool Fill(uint32_t count, uint8_t* destination, uint32_t* written, bool loop);
    // The byte position of a time, on a sample frame of the source.
    virtual void SetPosition(float seconds);
    virtual float GetDuration();
    virtual void Rewind() { SetPosition(0.0f); }

    uint32_t GetPosition() const { return mPosition; }

private:
    std::shared_ptr<TSoundDataSource> mSource;
    uint32_t mPosition = 0;
};

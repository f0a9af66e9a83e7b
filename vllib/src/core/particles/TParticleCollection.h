// TParticleCollection: fixed-size float records of one buffer, handed out
// from a free list and kept in a live list in creation order. Moving a
// record between the lists allocates nothing.
#pragma once

#include <cstdint>
#include <list>

using TParticleList = std::list<float*>;

class TParticleCollection {
public:
    TParticleCollection() = default;
    virtual ~TParticleCollection();
    TParticleCollection(const TParticleCollection&) = delete;
    TParticleCollection& operator=(const TParticleCollection&) = delete;

    // capacity records of floatsPerParticle floats, all free in ascending
    // order; in the given buffer (the caller's), else in one of its own.
    void Init(int32_t capacity, uint32_t floatsPerParticle, float* buffer);
    // No buffer, no records.
    void Clear();

    int32_t GetCount() const { return mLiveCount; }
    int32_t GetCapacity() const { return mCapacity; }
    uint32_t GetStride() const { return mStride; }
    const TParticleList& GetLive() const { return mLive; }
    const TParticleList& GetFree() const { return mFree; }

    // The front free record moved to the end of the live list; null when
    // none is free.
    float* Create();
    // The live record at the iterator moved to the front of the free list,
    // so that it is the first to be reused.
    void Kill(TParticleList::iterator record);
    TParticleList::iterator LiveBegin() { return mLive.begin(); }
    TParticleList::iterator LiveEnd() { return mLive.end(); }

private:
    float* mBuffer = nullptr;
    int32_t mCapacity = 0;
    uint32_t mStride = 0;  // bytes per record
    bool mExternalBuffer = false;
    TParticleList mLive;
    TParticleList mFree;
    int32_t mLiveCount = 0;
};

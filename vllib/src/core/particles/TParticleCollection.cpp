// The particle records and their live and free lists.
#include "core/particles/TParticleCollection.h"

#include <cstddef>

// Hands out fixed-size float records cut from one buffer, with Init filling the free list and
// Create and Kill moving single list nodes between free and live.
TParticleCollection::~TParticleCollection()
{
    Clear();
}

void TParticleCollection::Init(int32_t capacity, uint32_t floatsPerParticle, float* buffer)
{
    // This must come first, while mExternalBuffer still says whether the old buffer is to be
    // deleted.
    Clear();
    mStride = floatsPerParticle * 4;
    if (capacity < 1)
        return;
    mExternalBuffer = buffer != nullptr;
    mBuffer = buffer ? buffer : new float[std::size_t(capacity) * floatsPerParticle]();
    mCapacity = capacity;
    for (int32_t i = 0; i < capacity; ++i)
        mFree.push_back(mBuffer + std::size_t(i) * floatsPerParticle);
}

void TParticleCollection::Clear()
{
    if (!mExternalBuffer)
        delete[] mBuffer;
    mBuffer = nullptr;
    mCapacity = 0;
    mStride = 0;
    mExternalBuffer = false;
    mLive.clear();
    mFree.clear();
    mLiveCount = 0;
}

float* TParticleCollection::Create()
{
    if (mFree.empty())
        return nullptr;
    mLive.splice(mLive.end(), mFree, mFree.begin());
    ++mLiveCount;
    return mLive.back();
}

void TParticleCollection::Kill(TParticleList::iterator record)
{
    // The iterator stays valid but now walks the free list, so a loop must step past a record
    // before killing it.
    mFree.splice(mFree.begin(), mLive, record);
    --mLiveCount;
}

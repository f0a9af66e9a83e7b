// The glyph cache's keys, buckets and run store.
#include "core/text/TGlyphCache.h"

#include <cstring>

// Finds rasterised glyphs by key through chained hash buckets and appends their runs to a block
// store. A new glyph needs BeginGlyph, then its records, then EndGlyph, because an entry holds
// just the start of its runs and replay stops at the end record. Clearing drops keys and runs
// together, so a start obtained from Find must not be used after it.
bool TGlyphCacheKey::operator==(const TGlyphCacheKey& other) const
{
    return stream == other.stream && remainderX == other.remainderX && remainderY == other.remainderY
           && italic == other.italic && xScale == other.xScale && yScale == other.yScale
           && stroke0 == other.stroke0 && stroke1 == other.stroke1 && cosine == other.cosine && sine == other.sine
           && content == other.content;
}

namespace {

uint64_t Mix(uint64_t hash, uint64_t value)
{
    // One step of splitmix64 over the running hash and the next value.
    uint64_t z = hash + value + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The raw bit pattern is widened to 64 bits so that a second float can be shifted in above it.
uint64_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

}  // namespace

// A font glyph by its stream's address; a temporary outline by its bytes.
uint64_t TGlyphCacheKey::Hash() const
{
    uint64_t hash = reinterpret_cast<uintptr_t>(stream);
    for (uint8_t byte : content)
        hash = (hash ^ byte) * 0x100000001B3ull;
    hash = Mix(hash, uint64_t(remainderX) | uint64_t(remainderY) << 8 | uint64_t(italic) << 16);
    hash = Mix(hash, Bits(xScale) | Bits(yScale) << 32);
    hash = Mix(hash, Bits(stroke0) | Bits(stroke1) << 32);
    return Mix(hash, Bits(cosine) | Bits(sine) << 32);
}

TGlyphCache::TGlyphCache() : mHeads(kInitialBuckets, nullptr)
{
}

TGlyphCache::~TGlyphCache() = default;

const TGlyphCache::TSpanStart* TGlyphCache::Find(const TGlyphCacheKey& key) const
{
    uint64_t hash = key.Hash();
    // Comparing the stored hash first avoids most full key comparisons, which may run over a long
    // content.
    for (const TEntry* entry = mHeads[BucketOf(hash)]; entry; entry = entry->next)
        if (entry->hash == hash && entry->key == key)
            return &entry->start;
    return nullptr;
}

void TGlyphCache::Grow()
{
    // Doubling, as from 2048 to 4096, keeps the count a power of two, which the mask in BucketOf
    // relies on.
    std::vector<TEntry*> heads(mHeads.size() * 2, nullptr);
    mHeads.swap(heads);
    for (TEntry& entry : mEntries) {
        TEntry*& head = mHeads[BucketOf(entry.hash)];
        entry.next = head;
        head = &entry;
    }
}

void TGlyphCache::BeginGlyph(const TGlyphCacheKey& key)
{
    // Clearing must come before the start is taken, since it resets the store's end.
    if (mBlocks.size() >= mBlockLimit)
        Clear();
    TSpanStart start;
    // If the last block is full, the start has index 8192; Replay finds nothing left there and
    // moves to index 0 of the next block, where Record puts the first run.
    if (!mBlocks.empty())
        start = TSpanStart{mBlocks.size() - 1, mNextIndex};
    // Growing replaces the bucket array, so it has to happen before a reference to a bucket is
    // taken.
    if (mCount >= mHeads.size())
        Grow();
    uint64_t hash = key.Hash();
    TEntry*& head = mHeads[BucketOf(hash)];
    // Appending to a deque leaves its existing elements in place, so the bucket and next pointers
    // stay valid.
    mEntries.push_back(TEntry{key, hash, start, head});
    head = &mEntries.back();
    ++mCount;
}

void TGlyphCache::AddBlock()
{
    mBlocks.push_back(std::make_unique<TSpanRecord[]>(size_t(kRecordsPerBlock)));
    mNextIndex = 0;
}

void TGlyphCache::Clear()
{
    mHeads.assign(kInitialBuckets, nullptr);
    mEntries.clear();
    mBlocks.clear();
    mNextIndex = 0;
    mCount = 0;
}

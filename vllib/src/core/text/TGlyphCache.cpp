// The glyph cache's keys, buckets and run store.
#include "core/text/TGlyphCache.h"

#include <algorithm>

bool TGlyphCacheKey::operator==(const TGlyphCacheKey& other) const
{
    return stream == other.stream && remainderX == other.remainderX && remainderY == other.remainderY
           && italic == other.italic && xScale == other.xScale && yScale == other.yScale
           && stroke0 == other.stroke0 && stroke1 == other.stroke1 && cosine == other.cosine && sine == other.sine
           && content == other.content;
}

TGlyphCache::TGlyphCache() : mHeads(size_t(kBuckets), nullptr)
{
}

TGlyphCache::~TGlyphCache() = default;

// A font glyph by its stream's address; a temporary outline by its bytes.
size_t TGlyphCache::BucketOf(const TGlyphCacheKey& key)
{
    if (key.stream)
        return size_t(reinterpret_cast<uintptr_t>(key.stream) % kBuckets);
    uint32_t hash = 2166136261u;
    for (uint8_t byte : key.content)
        hash = (hash ^ byte) * 16777619u;
    return hash % kBuckets;
}

const TGlyphCache::TSpanStart* TGlyphCache::Find(const TGlyphCacheKey& key) const
{
    for (const TEntry* entry = mHeads[BucketOf(key)]; entry; entry = entry->next)
        if (entry->key == key)
            return &entry->start;
    return nullptr;
}

void TGlyphCache::BeginGlyph(const TGlyphCacheKey& key)
{
    if (mBlocks.size() >= mBlockLimit)
        Clear();
    TSpanStart start;
    if (!mBlocks.empty())
        start = TSpanStart{mBlocks.size() - 1, mNextIndex};
    size_t bucket = BucketOf(key);
    mEntries.push_back(std::make_unique<TEntry>(TEntry{key, start, mHeads[bucket]}));
    mHeads[bucket] = mEntries.back().get();
    ++mCount;
}

void TGlyphCache::Record(const TSpanRecord& record)
{
    if (mBlocks.empty() || mNextIndex == size_t(kRecordsPerBlock)) {
        mBlocks.push_back(std::make_unique<TSpanRecord[]>(size_t(kRecordsPerBlock)));
        mNextIndex = 0;
    }
    mBlocks.back()[mNextIndex++] = record;
}

void TGlyphCache::Clear()
{
    std::fill(mHeads.begin(), mHeads.end(), nullptr);
    mEntries.clear();
    mBlocks.clear();
    mNextIndex = 0;
    mCount = 0;
}

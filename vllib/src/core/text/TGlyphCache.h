// TGlyphCache: the rasterised glyphs of the vector rasteriser, kept as lists
// of runs of equal coverage so that a glyph drawn again with the same
// parameters is replayed instead of scan-converted.
//
// A key names the outline (by its place in the font data, or by its bytes
// for an outline built in a temporary buffer) and everything that changes
// its pixels: the quarter-pixel remainders of its position, the scales, the
// stroke widths, italic, and the rotation. Keys are found by a hash of all
// of it, in buckets that grow with the keys: text that turns or scales from
// frame to frame makes many keys of one outline. Runs are stored in blocks
// of 8192 records; a glyph's list ends with a record of level 255.
#pragma once

#include "core/text/GlyphOutline.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

struct TGlyphCacheKey {
    const uint8_t* stream = nullptr;  // where the outline starts in its font's data
    std::vector<uint8_t> content;     // a temporary outline's bytes (stream is null then)
    uint8_t remainderX = 0;           // quarter pixels, 0..3
    uint8_t remainderY = 0;
    bool italic = false;
    float xScale = 0, yScale = 0;
    float stroke0 = 0, stroke1 = 0;
    float cosine = 1, sine = 0;

    bool operator==(const TGlyphCacheKey& other) const;
    uint64_t Hash() const;
};

// One run of a glyph: pixels x0 .. x1 - 1 of row y, relative to the glyph's
// pixel position, at a coverage level of one colour ramp.
struct TSpanRecord {
    int16_t x0 = 0, x1 = 0, y = 0;
    uint8_t level = 0;  // 255 ends the glyph's list
    uint8_t ramp = 0;
};

class TGlyphCache {
public:
    static constexpr size_t kInitialBuckets = 2048;
    static constexpr int kRecordsPerBlock = 8192;
    static constexpr uint8_t kEndLevel = 255;

    // Where a glyph's runs begin in the store.
    struct TSpanStart {
        size_t block = 0;
        size_t index = 0;
    };

    TGlyphCache();
    ~TGlyphCache();
    TGlyphCache(const TGlyphCache&) = delete;
    TGlyphCache& operator=(const TGlyphCache&) = delete;

    // The start of the key's runs, or null when it is not cached.
    const TSpanStart* Find(const TGlyphCacheKey& key) const;
    // Caches the key with its runs starting at the store's end; the runs
    // recorded next belong to it until EndGlyph. A store grown past its
    // limit is emptied first, keys and runs.
    void BeginGlyph(const TGlyphCacheKey& key);
    void Record(const TSpanRecord& record)
    {
        if (mBlocks.empty() || mNextIndex == size_t(kRecordsPerBlock))
            AddBlock();
        mBlocks.back()[mNextIndex++] = record;
    }
    void EndGlyph() { Record(TSpanRecord{0, 0, 0, kEndLevel, 0}); }

    // Hands every run of a cached glyph to visit(record), in recorded order.
    template <class Visit>
    void Replay(const TSpanStart& start, Visit visit) const
    {
        size_t index = start.index;
        for (size_t block = start.block; block < mBlocks.size(); ++block, index = 0) {
            const TSpanRecord* record = mBlocks[block].get() + index;
            const TSpanRecord* end = mBlocks[block].get() + kRecordsPerBlock;
            for (; record != end; ++record) {
                if (record->level == kEndLevel)
                    return;
                visit(*record);
            }
        }
    }

    void Clear();
    size_t GetGlyphCount() const { return mCount; }
    size_t GetBlockCount() const { return mBlocks.size(); }
    // The blocks the store may hold before it is emptied (at least 1).
    void SetBlockLimit(size_t blocks) { mBlockLimit = blocks < 1 ? 1 : blocks; }

private:
    struct TEntry {
        TGlyphCacheKey key;
        uint64_t hash;
        TSpanStart start;
        TEntry* next;
    };
    size_t BucketOf(uint64_t hash) const { return size_t(hash) & (mHeads.size() - 1); }
    void Grow();
    void AddBlock();

    std::vector<TEntry*> mHeads;   // a power of two of them
    std::deque<TEntry> mEntries;
    std::vector<std::unique_ptr<TSpanRecord[]>> mBlocks;
    size_t mNextIndex = 0;   // the next free record of the last block
    size_t mCount = 0;
    // 256 blocks of 64 kB: text that rotates or scales from frame to frame
    // makes new keys every frame, and the store must not grow without end.
    size_t mBlockLimit = 256;
};

/*
 * Feeds the three image readers files that are absent, empty, of another format, cut short or
 * damaged, and images just past the size cap, and expects a failed read with no buffer. Valid
 * files are encoded in memory from repeatable noise, then spoiled by cutting or patching their
 * bytes. Each is written through the fixture and read by a TDecodedImage, whose destructor must
 * run before open descriptors are counted again. The rounding of buffer sides is checked directly,
 * without files.
 */
#include "platform/images/ImageReaderFixture.h"

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The seed is fixed, so equal counts give equal bytes and every run tests the same files. Noise
// compresses poorly, which keeps the image data large enough for cuts by proportion to land in it.
std::vector<uint8_t> NoiseSamples(size_t count)
{
    std::vector<uint8_t> samples;
    uint32_t state = 12345;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        samples.push_back(uint8_t(state >> 16));
    }
    return samples;
}

std::string ValidPng(unsigned width, unsigned height)
{
    TPngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = PNG_COLOR_TYPE_RGB;
    spec.data = NoiseSamples(size_t(width) * height * 3);
    return EncodePng(spec);
}

std::string ValidJpeg(unsigned width, unsigned height)
{
    return EncodeJpeg(width, height, 3, NoiseSamples(size_t(width) * height * 3));
}

std::string ValidJpeg2000(unsigned width, unsigned height, bool jp2 = true)
{
    TJp2Spec spec;
    spec.width = width;
    spec.height = height;
    spec.jp2 = jp2;
    // Each pass restarts the same noise, so the components differ only by base, wrapping at 256: a
    // sample of 200 with base 85 becomes 29.
    for (uint8_t base : {0, 85, 170}) {
        std::vector<int> samples;
        for (uint8_t sample : NoiseSamples(size_t(width) * height))
            samples.push_back(uint8_t(sample + base));
        spec.components.push_back(samples);
    }
    return EncodeJpeg2000(spec);
}

std::string Valid(TImageKind kind, unsigned width, unsigned height)
{
    switch (kind) {
    case TImageKind::kPng:
        return ValidPng(width, height);
    case TImageKind::kJpeg:
        return ValidJpeg(width, height);
    default:
        return ValidJpeg2000(width, height);
    }
}

struct TBadFile {
    const char* name;
    TImageKind kind;
    std::string bytes;  // empty name: the file is not written
    // This flag alone decides whether a file exists: empty bytes with write left true give a file
    // of zero length, a different case from a missing one.
    bool write = true;
};

std::vector<TBadFile> BadFiles()
{
    std::string png = ValidPng(32, 32);
    std::string jpeg = ValidJpeg(32, 32);
    std::string jp2 = ValidJpeg2000(32, 32);
    std::string codeStream = ValidJpeg2000(32, 32, false);
    // The offsets follow the formats. A PNG has 8 signature bytes and a 25-byte header chunk, so
    // 40 bytes end just inside the next chunk. Byte 16 is the top byte of the width, so 0xFF there
    // makes the width huge and breaks the chunk's checksum. The first 12 bytes of a JP2 are its
    // signature box.
    return {
        {"missing PNG", TImageKind::kPng, "", false},
        {"empty PNG", TImageKind::kPng, ""},
        {"text as PNG", TImageKind::kPng, "this is not an image at all"},
        {"JPEG as PNG", TImageKind::kPng, jpeg},
        {"PNG cut after its header", TImageKind::kPng, png.substr(0, 40)},
        {"PNG cut in its image data", TImageKind::kPng, png.substr(0, png.size() * 3 / 4)},
        {"PNG with a damaged header", TImageKind::kPng, png.substr(0, 16) + "\xFF" + png.substr(17)},
        {"missing JPEG", TImageKind::kJpeg, "", false},
        {"empty JPEG", TImageKind::kJpeg, ""},
        {"text as JPEG", TImageKind::kJpeg, "this is not an image at all"},
        {"PNG as JPEG", TImageKind::kJpeg, png},
        {"JPEG cut in its header", TImageKind::kJpeg, jpeg.substr(0, JpegScanStart(jpeg) / 2)},
        {"missing JPEG 2000", TImageKind::kJpeg2000, "", false},
        {"empty JPEG 2000", TImageKind::kJpeg2000, ""},
        {"text as JPEG 2000", TImageKind::kJpeg2000, "this is not an image at all"},
        {"JPEG as JPEG 2000", TImageKind::kJpeg2000, jpeg},
        {"JP2 signature alone", TImageKind::kJpeg2000, jp2.substr(0, 12)},
        {"JP2 cut in its header", TImageKind::kJpeg2000, jp2.substr(0, 60)},
        {"JP2 cut in its image data", TImageKind::kJpeg2000, jp2.substr(0, jp2.size() * 3 / 4)},
        {"code stream cut in its image data", TImageKind::kJpeg2000, codeStream.substr(0, codeStream.size() / 2)},
    };
}

}  // namespace

// Every failure leaves no buffer and no open file behind (and, under the
// sanitizers, no allocation).
TEST_F(ImageReaderTest, UnreadableFilesFailCleanly)
{
    for (const TBadFile& bad : BadFiles()) {
        SCOPED_TRACE(bad.name);
        std::string name = bad.write ? Put("bad.img", bad.bytes) : "user:absent.img";
        // Counted after the file is written, so that only the reader's own descriptors can make a
        // difference.
        size_t descriptors = OpenDescriptorCount();
        {
            // The inner block destroys the image before the second count, so releasing after a
            // failed read is exercised too.
            TDecodedImage image(bad.kind, name);
            EXPECT_FALSE(image.ok);
            EXPECT_EQ(image.pixels, nullptr);
        }
        EXPECT_EQ(OpenDescriptorCount(), descriptors);
    }
}

// An image may be as large as the cap in either direction, and no larger.
TEST_F(ImageReaderTest, ImageSidesAreCappedBeforeAnythingIsAllocated)
{
    for (TImageKind kind : {TImageKind::kPng, TImageKind::kJpeg, TImageKind::kJpeg2000}) {
        // The trace shows the enum's number: 0 for PNG, 1 for JPEG, 2 for JPEG 2000.
        SCOPED_TRACE(int(kind));
        TDecodedImage largest(kind, Put("largest.img", Valid(kind, kMaxImageSide, 1)));
        ASSERT_TRUE(largest.ok);
        EXPECT_EQ(largest.side, kMaxImageSide);
        // One pixel over the cap in one direction, with the other side at 1, so each limit is
        // tested alone.
        for (auto [width, height] : {std::pair{kMaxImageSide + 1, 1u}, std::pair{1u, kMaxImageSide + 1}}) {
            TDecodedImage tooLarge(kind, Put("toolarge.img", Valid(kind, width, height)));
            EXPECT_FALSE(tooLarge.ok);
            EXPECT_EQ(tooLarge.pixels, nullptr);
        }
    }
}

TEST_F(ImageReaderTest, BufferSideIsTheSmallestPowerOfTwoCoveringTheImage)
{
    struct TSideCase {
        // Powers of two must stay as they are (128 gives 128) and one more must double (129 gives
        // 256). The longer side decides, whichever it is. The last case holds only while
        // kMaxImageSide is itself a power of two.
        unsigned width, height, side;
    } const cases[] = {{1, 1, 1}, {2, 1, 2}, {1, 3, 4}, {100, 60, 128}, {128, 128, 128}, {129, 5, 256},
                       {200, 100, 256}, {kMaxImageSide, 1, kMaxImageSide}};
    for (const TSideCase& test : cases)
        EXPECT_EQ(ImageBufferSide(test.width, test.height), test.side) << test.width << "x" << test.height;
}

/*
 * Builds JPEG 2000 code streams byte by byte and checks what the header reader makes of them. A
 * TStreamShape describes a stream, small helpers alter a copy of it, and CodeStream turns it into
 * bytes that Put stores for the reader. Reading and judging are separate steps: ReadJpeg2000Layout
 * fails on headers that do not parse, while IsJpeg2000LayoutAccepted turns down well-formed ones
 * that ask for too much. Two of the tests also run the full decoder, which must refuse such files
 * as well.
 */
#include "platform/images/Jpeg2000Header.h"

#include "platform/images/ImageReaderFixture.h"

#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Appends the low bytes of the value, highest first, and drops the bits above them. The shift has
// to be signed, since the loop ends when it falls below zero: two bytes use shifts 8 and 0.
void PutBigEndian(std::string& out, uint64_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out += char(uint8_t(value >> shift));
}

std::string Segment(unsigned marker, const std::string& body)
{
    std::string out;
    PutBigEndian(out, marker, 2);
    // The length counts its own two bytes but not the marker, so a body of 2 bytes is announced as
    // 4.
    PutBigEndian(out, body.size() + 2, 2);
    return out + body;
}

// A coding style: one layer, the 5/3 wavelet, code blocks of 2^block square
// and, when given, one precinct size byte per resolution.
std::string CodingStyle(int levels, int block, const std::string& precincts = "")
{
    std::string body;
    // The lowest bit announces the precinct bytes appended at the end of the segment.
    body += char(precincts.empty() ? 0 : 1);
    // The explicit length keeps the zero bytes, the first of which would otherwise end the string
    // at once.
    body += std::string("\0\0\1\0", 4);
    body += char(levels);
    // Block sides are stored as exponents less 2: a block of 6 is written as 4 and means 64
    // samples.
    body += char(block - 2);
    body += char(block - 2);
    body += std::string("\0\1", 2);
    return Segment(0xFF52, body + precincts);
}

struct TStreamShape {
    uint32_t width = 64, height = 64, tileWidth = 64, tileHeight = 64;
    uint16_t components = 3;
    uint8_t subsampling = 1;
    std::string mainCodingStyle = CodingStyle(1, 6);
    std::string tileHeader;  // segments in the first tile-part's header
    int tileParts = 1;
};

// A code stream with headers only: its tile parts hold no coded data.
std::string CodeStream(const TStreamShape& shape)
{
    std::string size;
    PutBigEndian(size, 0, 2);
    for (uint32_t value : {shape.width, shape.height, 0u, 0u, shape.tileWidth, shape.tileHeight, 0u, 0u})
        PutBigEndian(size, value, 4);
    PutBigEndian(size, shape.components, 2);
    // The precision is stored less one, so 7 means 8 bits. With 16384 components the segment
    // length is 49190, which still fits its two bytes.
    for (int i = 0; i < shape.components; ++i)
        size += std::string{char(7), char(shape.subsampling), char(shape.subsampling)};
    std::string stream = "\xFF\x4F" + Segment(0xFF51, size) + shape.mainCodingStyle + Segment(0xFF5C, "\x40\x40");
    // The number of tile-parts is independent of the tile grid: a shape of 61696 tiles still
    // writes one part by default, so the tile count has to come from the size segment.
    for (int part = 0; part < shape.tileParts; ++part) {
        std::string header = part == 0 ? shape.tileHeader : "";
        std::string fields;
        PutBigEndian(fields, uint64_t(part), 2);
        // The tile-part length runs from its own marker to the end of its data: 12 bytes of start
        // segment, the extra header, the 2-byte data marker and 16 zero bytes, or 30 with no extra
        // header.
        PutBigEndian(fields, 12 + header.size() + 2 + 16, 4);
        fields += std::string("\0\1", 2);
        stream += Segment(0xFF90, fields) + header + "\xFF\x93" + std::string(16, '\0');
    }
    return stream + "\xFF\xD9";
}

struct TLayoutCase {
    const char* name;
    TStreamShape shape;
    bool accepted;
};

TStreamShape Shape(uint32_t width, uint32_t height, uint16_t components)
{
    TStreamShape shape;
    shape.width = shape.tileWidth = width;
    shape.height = shape.tileHeight = height;
    shape.components = components;
    return shape;
}

TStreamShape Tiled(TStreamShape shape, uint32_t tileWidth, uint32_t tileHeight)
{
    shape.tileWidth = tileWidth;
    shape.tileHeight = tileHeight;
    return shape;
}

TStreamShape Subsampled(TStreamShape shape, uint8_t factor)
{
    shape.subsampling = factor;
    return shape;
}

// Replaces both styles, so leaving out the tile argument clears any tile-part segments set before.
TStreamShape Styled(TStreamShape shape, std::string main, std::string tile = "")
{
    shape.mainCodingStyle = std::move(main);
    shape.tileHeader = std::move(tile);
    return shape;
}

// Each byte holds two exponents, one per direction: 0x44 is 16 x 16. Two bytes serve the two
// resolutions of a one-level style.
const std::string kPrecincts16(2, char(0x44));
const std::string kPrecincts8(2, char(0x33));

// The rows sit on both sides of the limits. 4096 x 4096 x 1 and 2048 x 2048 x 4 are both 16777216
// samples and pass. Tiles times components pass at 16384 (4096 x 4, or 1 x 16384) and fail at
// 32768 (2 x 16384). 16 x 17 tiles give 256 x 241 = 61696.
const TLayoutCase kLayoutCases[] = {
    {"ordinary", Shape(64, 64, 3), true},
    {"full-size grey", Shape(4096, 4096, 1), true},
    {"four components of 2048 x 2048", Shape(2048, 2048, 4), true},
    {"three components of 4096 x 4096", Shape(4096, 4096, 3), false},
    {"wider than the cap", Shape(4097, 1, 1), false},
    {"4096 tiles of four components", Tiled(Shape(2048, 2048, 4), 32, 32), true},
    {"61696 tiles", Tiled(Shape(4096, 4095, 3), 16, 17), false},
    {"16384 small components", Subsampled(Shape(4096, 4096, 16384), 255), true},
    {"16384 components in two tiles", Tiled(Subsampled(Shape(4096, 4096, 16384), 255), 2048, 4096), false},
    {"16 x 16 code blocks and precincts", Styled(Shape(64, 64, 3), CodingStyle(1, 4, kPrecincts16)), true},
    {"8 x 8 code blocks", Styled(Shape(64, 64, 3), CodingStyle(1, 3)), false},
    {"8 x 8 precincts", Styled(Shape(64, 64, 3), CodingStyle(1, 6, kPrecincts8)), false},
    {"small code blocks in a tile-part header", Styled(Shape(64, 64, 3), CodingStyle(1, 6), CodingStyle(1, 2)), false},
};

}  // namespace

TEST_F(ImageReaderTest, Jpeg2000HeadersAskingForTooMuchAreRefused)
{
    for (const TLayoutCase& test : kLayoutCases) {
        SCOPED_TRACE(test.name);
        std::string name = Put("layout.j2k", CodeStream(test.shape));
        TFile* file = FileOpen(name.c_str(), kFileReadBinary);
        ASSERT_NE(file, nullptr);
        TJpeg2000Layout layout;
        // Refused rows must parse too, so that the verdict below comes from the limits and not
        // from a read error.
        ASSERT_TRUE(ReadJpeg2000Layout(file, false, &layout));
        // The reader puts the position back, so a decoder can then start from the first byte.
        EXPECT_EQ(FileTell(file), 0);
        FileClose(file);
        EXPECT_EQ(layout.width, test.shape.width);
        EXPECT_EQ(layout.components, test.shape.components);
        EXPECT_EQ(IsJpeg2000LayoutAccepted(layout), test.accepted);
    }
}

TEST_F(ImageReaderTest, Jpeg2000LayoutIsReadFromTheCodeStreamBoxOfAFile)
{
    TJp2Spec spec;
    spec.width = 5;
    spec.height = 3;
    spec.components.assign(4, std::vector<int>(15, 9));
    TFile* file = FileOpen(Put("boxed.jp2", EncodeJpeg2000(spec)).c_str(), kFileReadBinary);
    TJpeg2000Layout layout;
    ASSERT_TRUE(ReadJpeg2000Layout(file, true, &layout));
    FileClose(file);
    EXPECT_EQ(layout.width, 5u);
    EXPECT_EQ(layout.height, 3u);
    EXPECT_EQ(layout.tiles, 1u);
    EXPECT_EQ(layout.components, 4u);
    EXPECT_EQ(layout.samples, 60u);
    EXPECT_EQ(layout.smallestBlock, 6u);  // the encoder's 64 x 64
    // Blocks and precincts are reported as exponents; 15 is the format's default when no precinct
    // sizes are given.
    EXPECT_EQ(layout.smallestPrecinct, 15u);
}

TEST_F(ImageReaderTest, Jpeg2000HeadersThatDoNotParseAreRefused)
{
    std::string stream = CodeStream(Shape(8, 8, 1));
    // Most rows damage one spot of a valid stream. The "AB" row replaces the end marker, so it is
    // only noticed by a reader that steps over the tile-part to what follows.
    const std::pair<const char*, std::string> cases[] = {
        {"no size marker", "\xFF\x4F\xFF\x52" + stream.substr(4)},
        {"size marker cut short", stream.substr(0, 20)},
        {"zero subsampling", CodeStream(Subsampled(Shape(8, 8, 1), 0))},
        {"no marker where one belongs", stream.substr(0, stream.size() - 2) + "AB"},
        // The library would search past these for a marker it knows.
        {"unknown marker", CodeStream(Styled(Shape(8, 8, 1), CodingStyle(1, 6) + std::string(4, '\xFF')))},
        {"segment longer than the file", stream.substr(0, stream.find("\xFF\x5C")) + "\xFF\x64\x20\x00"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        TFile* file = FileOpen(Put("broken.j2k", bytes).c_str(), kFileReadBinary);
        TJpeg2000Layout layout;
        EXPECT_FALSE(ReadJpeg2000Layout(file, false, &layout));
        FileClose(file);
        TDecodedImage image(TImageKind::kJpeg2000, "user:broken.j2k");
        EXPECT_FALSE(image.ok);
    }
}

// Left to the library, these headers make it allocate gigabytes before it
// notices that the image is too large.
TEST_F(ImageReaderTest, Jpeg2000RefusesCostlyHeadersBeforeTheLibraryAllocates)
{
    // The second shape has one resolution with a precinct exponent of 0, so precincts of one
    // sample: 2048 x 2048 makes 4194304 of them.
    const TStreamShape costly[] = {
        Tiled(Shape(4096, 4095, 3), 16, 17),
        Styled(Shape(2048, 2048, 1), CodingStyle(0, 2, std::string(1, '\0'))),
    };
    for (const TStreamShape& shape : costly) {
        std::string name = Put("costly.j2k", CodeStream(shape));
        // Sampled after the file is built and written, so that work is not counted. The peak never
        // falls, so the difference is what decoding added to it: less than 100 MB.
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        TDecodedImage image(TImageKind::kJpeg2000, name);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        EXPECT_FALSE(image.ok);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024);  // kilobytes
    }
}

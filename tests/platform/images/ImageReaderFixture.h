// A clean file layer with image files written to the user folder.
#pragma once

#include "platform/images/DecodedImage.h"
#include "FileLayerFixture.h"
#include "ImageEncoders.h"

#include "core/files/TMemoryFile.h"

#include <cstdint>
#include <string>
#include <vector>

// One row of a table of images: how it is written and what it decodes to.
template <class TSpec>
struct TImageCase {
    const char* name;
    TSpec spec;
    std::vector<uint32_t> expected;  // ARGB words of the image area, row by row
    int hasAlpha;
};

class ImageReaderTest : public FileLayerTest {
protected:
    // Writes the bytes as a file and returns the engine name to read it by.
    std::string Put(const std::string& name, const std::string& bytes)
    {
        mTemp.Write("user/" + name, bytes);
        return "user:" + name;
    }

    // The image decoded at its size into the buffer of the matching side, with
    // these ARGB words in its area, row by row.
    static void ExpectImage(const TDecodedImage& image, unsigned width, unsigned height,
                            const std::vector<uint32_t>& words, int hasAlpha)
    {
        ASSERT_TRUE(image.ok);
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_EQ(image.side, ImageBufferSide(width, height));
        EXPECT_EQ(image.ImageArea(), words);
        EXPECT_EQ(image.hasAlpha, hasAlpha);
    }
};

// Pictures compared pixel for pixel with small PNG files committed beside
// the tests. VL_UPDATE_GOLDEN=1 writes the pictures as the new expected
// files (look at them before committing); a picture that differs is written
// to the build's "golden-actual" folder for a look.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// width x height ARGB words, row by row.
struct TPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;

    uint32_t At(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
};

// An RGBA PNG of the picture; false when the file cannot be written.
bool WritePicturePng(const std::string& path, const TPicture& picture);
// The PNG as ARGB words (any colour type libpng reads); false when it cannot be read.
bool ReadPicturePng(const std::string& path, TPicture* picture);

// The picture against folder/name.png, where folder is relative to the tests' sources.
::testing::AssertionResult MatchesGolden(const std::string& folder, const std::string& name, const TPicture& picture);

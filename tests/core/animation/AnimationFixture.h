// Animations on a fresh display machine: sheets written as PNG assets whose
// every pixel has its own colour, animation files written as XML text or
// built byte by byte in the ".anm" layout, and the log.
#pragma once

#include "platform/renderer/TextureFixture.h"

#include "core/animation/TAnimatedTexture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// The opaque colour of sheet pixel (u, v), unique for u < 128, v < 64.
inline uint32_t SheetColour(int u, int v)
{
    return 0xFF000000u | uint32_t(u * 2) << 16 | uint32_t(v * 4 + 3) << 8 | 0x64u;
}

// The bytes of an ".anm" file, field by field.
class AnmBytes {
public:
    AnmBytes& Tag(const char* tag)
    {
        mBytes.append(tag, 4);
        return *this;
    }
    AnmBytes& Int(int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            mBytes += char(uint32_t(value) >> (8 * i));
        return *this;
    }
    AnmBytes& Float(float value)
    {
        int32_t word;
        std::memcpy(&word, &value, 4);
        return Int(word);
    }
    AnmBytes& Str(const std::string& text)
    {
        Int(int32_t(text.size()));
        mBytes += text;
        return *this;
    }
    AnmBytes& Ints(std::initializer_list<int32_t> values)
    {
        for (int32_t value : values)
            Int(value);
        return *this;
    }
    // Header and image chunk of the version, the sheet "sheet.png" without mask.
    static AnmBytes Head(int version)
    {
        AnmBytes bytes;
        bytes.Tag("ANIM").Int(7).Int(version).Str("seq").Str("src").Tag("IMGN").Ints({3, 4, 96, 32});
        if (version == 1)
            bytes.Float(1.5f).Float(2.5f).Float(3.5f).Float(4.5f);
        return bytes.Str("sheet.png").Str("");
    }
    std::string mBytes;
};

class AnimationTest : public TextureTest {
protected:
    // A sheet of SheetColour pixels.
    void PutSheet(const std::string& name, unsigned width = 96, unsigned height = 32)
    {
        std::vector<uint32_t> words;
        for (unsigned v = 0; v < height; ++v)
            for (unsigned u = 0; u < width; ++u)
                words.push_back(SheetColour(int(u), int(v)));
        PutAsset(name, PngOf(width, height, words));
    }

    // XML written with ' for ", which the engine's reader does not take.
    static std::string Quoted(std::string text)
    {
        std::replace(text.begin(), text.end(), '\'', '"');
        return text;
    }

    // An XML animation of the frames (each "<frame .../>" text) on "sheet.png".
    static std::string Xml(const std::string& frames, const std::string& extra = "")
    {
        return Quoted("<sequence name='seq' source='src'>\n"
                      "  <img regx='3' regy='4' w='96' h='32' name='sheet.png'/>\n"
                      "  <framelist>\n" +
                      frames + "  </framelist>\n" + extra + "</sequence>\n");
    }
};

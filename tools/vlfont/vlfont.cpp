// vlfont: converts the outlines of a TrueType font into the engine's vector
// font format "MVC4".
//
//   vlfont [--ranges <codes>] [--map <pairs>] [--mvec <out.mvec>] [--cpp <out.cpp>] <font.ttf>
//
// <codes> lists the characters to take, as "0x20-0x7E,0xA0-0xFF,0x20AC"
// (default: Basic Latin); characters the font lacks are left out. <pairs>
// gives characters the outlines of others of the ranges, as
// "0x61=0x2606,0x62=0x2605" ("a" drawn as the white star, "b" as the black). --mvec
// writes a font file, --cpp a C++ source that builds the font into a program.
#include "ByteArraySource.h"
#include "Mvc4Encoder.h"
#include "SourceFont.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

struct TOptions {
    std::string ranges = "0x20-0x7E";
    std::string map;
    std::string mvec;
    std::string cpp;
    std::string font;
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: vlfont [--ranges <codes>] [--map <pairs>] [--mvec <out.mvec>] [--cpp <out.cpp>] <font.ttf>\n");
    return 2;
}

bool ParseArguments(int argc, char** argv, TOptions* options)
{
    for (int i = 1; i < argc; ++i) {
        std::string* value = nullptr;
        if (std::strcmp(argv[i], "--ranges") == 0)
            value = &options->ranges;
        else if (std::strcmp(argv[i], "--map") == 0)
            value = &options->map;
        else if (std::strcmp(argv[i], "--mvec") == 0)
            value = &options->mvec;
        else if (std::strcmp(argv[i], "--cpp") == 0)
            value = &options->cpp;
        else if (argv[i][0] == '-' || !options->font.empty())
            return false;
        else
            options->font = argv[i];
        if (value) {
            if (++i == argc)
                return false;
            *value = argv[i];
        }
    }
    return !options->font.empty() && (!options->mvec.empty() || !options->cpp.empty());
}

bool WriteFile(const std::string& path, const void* bytes, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), std::streamsize(size));
    out.close();
    if (!out) {
        std::fprintf(stderr, "vlfont: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv)
{
    TOptions options;
    if (!ParseArguments(argc, argv, &options))
        return Usage();
    std::vector<TCodeRange> ranges;
    TSourceFont font;
    std::string error;
    std::vector<TCodeMapping> mappings;
    if (!ParseCodeRanges(options.ranges, &ranges, &error) || !LoadSourceFont(options.font, ranges, &font, &error) ||
        (!options.map.empty() &&
         (!ParseCodeMap(options.map, &mappings, &error) || !ApplyCodeMap(mappings, &font, &error)))) {
        std::fprintf(stderr, "vlfont: %s\n", error.c_str());
        return 1;
    }
    if (font.glyphs.empty() || font.glyphs.size() > 0xFFFF) {
        std::fprintf(stderr, "vlfont: %zu glyphs in the ranges; a font holds 1 to 65535\n", font.glyphs.size());
        return 1;
    }
    std::vector<uint8_t> bytes = EncodeMvc4(font, Mvc4Scale(font));
    if (!options.mvec.empty() && !WriteFile(options.mvec, bytes.data(), bytes.size()))
        return 1;
    if (!options.cpp.empty()) {
        std::string note = "Outlines of " + BaseName(options.font) + ", characters " + options.ranges + ".";
        std::string source = BuiltinFontSource(bytes, note);
        if (!WriteFile(options.cpp, source.data(), source.size()))
            return 1;
    }
    std::printf("vlfont: %zu glyphs, %zu bytes from %s\n", font.glyphs.size(), bytes.size(),
                BaseName(options.font).c_str());
    return 0;
}

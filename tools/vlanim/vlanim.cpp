// vlanim: packs the frames of an animation into a sheet and writes the
// animation's files, in either or both of the engine's forms.
//
//   vlanim [--frames <folder>] [--mask] [--xml] [--anm <1|2>] --out <stem> <description.xml>
//
// The description (AnimationDescription.h) lists the frames; their images
// are PNG files of the frames folder (default: the description's folder).
// Written: <stem>.png (the sheet; with --mask an RGB sheet and
// <stem>_mask.png holding its alpha), and <stem>.xml and/or <stem>.anm.
// The output's folder is made when missing.
#include "AnimationPacker.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct TOptions {
    std::string frames;
    std::string out;
    std::string description;
    bool xml = false;
    bool mask = false;
    int anmVersion = 0;
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: vlanim [--frames <folder>] [--mask] [--xml] [--anm <1|2>] --out <stem> <description.xml>\n");
    return 2;
}

bool ParseArguments(int argc, char** argv, TOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        bool hasValue = i + 1 < argc;
        if (argument == "--xml") {
            options.xml = true;
        } else if (argument == "--mask") {
            options.mask = true;
        } else if (argument == "--anm" && hasValue) {
            options.anmVersion = std::atoi(argv[++i]);
            if (options.anmVersion != 1 && options.anmVersion != 2)
                return false;
        } else if (argument == "--frames" && hasValue) {
            options.frames = argv[++i];
        } else if (argument == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (argument[0] != '-' && options.description.empty()) {
            options.description = argument;
        } else {
            return false;
        }
    }
    return !options.out.empty() && !options.description.empty() && (options.xml || options.anmVersion);
}

bool WriteBytes(const std::string& path, const void* bytes, size_t size, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), std::streamsize(size));
    out.close();
    if (!out)
        error = "cannot write " + path;
    return bool(out);
}

// Version 1 has no frame alphas: both forms would not read back alike.
bool CheckVersion(const TAnimationData& data, int version, std::string& error)
{
    if (version != 1)
        return true;
    for (const TAnimationFrame& frame : data.mFrames)
        if (frame.mAlpha != 1.0f) {
            error = "version 1 files keep no frame alpha; use --anm 2";
            return false;
        }
    return true;
}

bool Run(const TOptions& options, std::string& error)
{
    TAnimationDescription description;
    if (!ReadAnimationDescription(options.description, description, error))
        return false;
    std::string frames = options.frames.empty()
                             ? std::filesystem::path(options.description).parent_path().string()
                             : options.frames;
    TPackedAnimation packed;
    if (!PackAnimation(description, frames, options.out, options.mask, packed, error) ||
        !CheckVersion(packed.data, options.anmVersion, error))
        return false;
    packed.names.source = std::filesystem::path(options.description).filename().string();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(options.out).parent_path(), ignored);
    if (!WritePngImage(options.out + ".png", packed.sheet, !options.mask, error))
        return false;
    if (options.mask && !WriteMaskImage(options.out + "_mask.png", packed.sheet, error))
        return false;
    if (options.xml) {
        std::string text = WriteAnimationXml(packed.data, packed.names, description.hasScript);
        if (!WriteBytes(options.out + ".xml", text.data(), text.size(), error))
            return false;
    }
    if (options.anmVersion) {
        std::vector<uint8_t> bytes =
            WriteAnimationAnm(packed.data, packed.names, options.anmVersion, description.hasScript);
        if (!WriteBytes(options.out + ".anm", bytes.data(), bytes.size(), error))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    TOptions options;
    if (!ParseArguments(argc, argv, options))
        return Usage();
    std::string error;
    if (!Run(options, error)) {
        std::fprintf(stderr, "vlanim: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// vlpack: packs files into a ".vlp" archive that the engine mounts from its
// assets folder.
//
//   vlpack <archive.vlp> <folder>          every file below the folder, named
//                                          by its path relative to the folder
//   vlpack <archive.vlp> <name>=<file>...  chosen files under chosen names
#include "core/files/TFlatFileWriter.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: vlpack <archive.vlp> <folder>\n"
                 "       vlpack <archive.vlp> <name>=<file>...\n");
    return 2;
}

bool AddArgument(TFlatFileWriter& writer, const char* argument)
{
    const char* equals = std::strchr(argument, '=');
    if (!equals)
        return writer.AddFolder(argument);
    std::string name(argument, size_t(equals - argument));
    return writer.AddFile(name.c_str(), equals + 1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    TFlatFileWriter writer;
    for (int i = 2; i < argc; ++i) {
        if (!AddArgument(writer, argv[i])) {
            std::fprintf(stderr, "vlpack: cannot add %s\n", argv[i]);
            return 1;
        }
    }
    if (!writer.Write(argv[1])) {
        std::fprintf(stderr, "vlpack: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("vlpack: %zu entries in %s\n", writer.Count(), argv[1]);
    return 0;
}

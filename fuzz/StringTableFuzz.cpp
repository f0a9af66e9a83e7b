// Loads the input as a string file and expands labels with every kind of
// argument.
#include "platform/app/TStringTable.h"

#include "FuzzTempFile.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzTempFile file(".xml");
    if (!file.Write(data, size))
        return 0;
    TStringTable table;
    table.Load(file.EnginePath().c_str());
    std::vector<TString> labels;
    table.GetFlashStrings(&labels);
    labels.insert(labels.end(), {"A", "B", "C", "%", ""});
    for (const TString& label : labels)
        table.GetString(label, "one", "%A%", "%%", "%", "%B");
    return 0;
}

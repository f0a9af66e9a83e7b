// One entry of a mounted archive, read straight from the archive's mapping.
#pragma once

#include "core/files/TFileMapHandler.h"
#include "core/files/TMemoryFile.h"

class TFlatFileMap : public TMemoryFile {
public:
    // Location "@<archive>:<offset>,<size>"; read modes only. An entry that
    // does not lie wholly inside its archive's mapping never opens.
    bool Open(const TString& location, int mode) override;
    void Close() override;
    void Unget() override;
    // Moving within the entry clears the end flag; beyond it keeps the flag.
    void Seek(long offset, int origin) override;
    // A read that asks past the end sets the end flag.
    long Read(void* buffer, long count) override;
    bool Eof() override { return mEnd; }

private:
    bool mEnd = true;
    std::shared_ptr<TFileMapData> mMapping;  // keeps the bytes mapped while open
};

// Read-only memory mappings of whole archive files, and the mounted archives.
#pragma once

#include "core/base/TString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One read-only mapping of a whole file; unmapped when destroyed.
class TFileMapData {
public:
    TFileMapData() = default;
    ~TFileMapData() { Close(); }
    TFileMapData(const TFileMapData&) = delete;
    TFileMapData& operator=(const TFileMapData&) = delete;

    // Maps the file at path (a leading "::" is dropped); false on any failure.
    bool Open(const TString& path);
    void Close();
    const uint8_t* View() const { return mView; }
    size_t Size() const { return mSize; }

private:
    const uint8_t* mView = nullptr;
    size_t mSize = 0;
};

// One mounted archive. Copies share the mapping; open entries hold it too,
// so a remount or close never pulls the bytes from under a reader.
class TFileMapHandler {
public:
    TFileMapHandler() : mData(std::make_shared<TFileMapData>()) {}
    virtual ~TFileMapHandler() = default;

    // Remembers the path as the handler's name and maps the file.
    bool Open(const TString& path);
    // Lets go of this handler's mapping.
    void Close();
    const uint8_t* GetView() const { return mData->View(); }
    size_t GetViewSize() const { return mData->Size(); }
    const TString& GetName() const { return mName; }
    std::shared_ptr<TFileMapData> GetMapping() const { return mData; }

private:
    std::shared_ptr<TFileMapData> mData;
    TString mName;
};

// The mounted archives; an archive's position is its archive index.
extern std::vector<TFileMapHandler> gFlatFileHandlers;

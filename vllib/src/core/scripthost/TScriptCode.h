// TScriptCode: a script file compiled once into a dumped chunk and shared as
// an asset by file name; and the loader that compiles script files read
// through the engine's file layer.
#pragma once

#include "core/assets/TAsset.h"
#include "core/base/TString.h"

#include "lua.h"

#include <cstdint>
#include <memory>

class TScriptCode : public TAsset {
    VL_CLASS_IDENTITY(TScriptCode, TAsset)

public:
    // chunk holds length raw bytes (its own length is not used).
    TScriptCode(const TString& chunk, uint32_t length) : mChunk(chunk), mLength(length) {}

    // The compiled form of the file: the one registered under the file name
    // while it lives, else compiled now and registered. Empty on failure,
    // with the compiler's message in errorText when one is given. An empty
    // luaPath means "assets/?;../?;?".
    static std::shared_ptr<TScriptCode> Get(const TString& file, const TString& luaPath = TString(),
                                            TString* errorText = nullptr);

    TString GetChunk() const { return mChunk; }
    uint32_t GetLength() const { return mLength; }

private:
    TString mChunk;
    uint32_t mLength;
};

// Loads a script file (source text or a compiled chunk) through the file
// layer as a function on the stack top, chunk name "@file"; else returns the
// Lua status with the message "cannot read <file>: <reason>" there.
int LuaLoadFile(lua_State* L, const char* file);

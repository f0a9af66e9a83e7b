// Compiled script assets and the file-layer script loader.
#include "core/scripthost/TScriptCode.h"

#include "core/scripthost/LuaValue.h"
#include "core/files/TFile.h"

#include "lauxlib.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr long kReadBlock = 512;

// The reader state of LuaLoadFile.
struct LoadFileState {
    TFile* file;
    char buffer[kReadBlock];
};

// lua_load calls this repeatedly and takes null as the end of the chunk, so end of file and a zero
// or negative count all finish the load. Each block is overwritten by the next call.
const char* getF(lua_State*, void* data, size_t* size)
{
    auto* state = static_cast<LoadFileState*>(data);
    long count = FileEof(state->file) ? 0 : FileRead(state->file, state->buffer, kReadBlock);
    *size = count > 0 ? size_t(count) : 0;
    return *size ? state->buffer : nullptr;
}

int CannotRead(lua_State* L, const char* file, int chunkName)
{
    lua_pushfstring(L, "cannot read %s: %s", file, errno ? std::strerror(errno) : "not found");
    // The name lies under the message; removing it leaves the message as the one value added.
    lua_remove(L, chunkName);
    return LUA_ERRFILE;
}

// Collects the pieces of a dumped chunk.
int LuaChunkBufferWriter(lua_State*, const void* piece, size_t size, void* data)
{
    static_cast<std::string*>(data)->append(static_cast<const char*>(piece), size);
    return 0;
}

}  // namespace

int LuaLoadFile(lua_State* L, const char* file)
{
    lua_pushfstring(L, "@%s", file);
    int chunkName = lua_gettop(L);
    // Cleared so that CannotRead cannot report an error left by an earlier call.
    errno = 0;
    LoadFileState state{FileOpen(file, kFileReadText), {}};
    if (!state.file)
        return CannotRead(L, file, chunkName);
    int first = FileGetc(state.file);
    FileUnget(state.file);
    // A compiled chunk begins with byte 27, neither space nor printable, so it is reopened as
    // binary; an empty file (-1) stays in text mode.
    if (first != -1 && !std::isspace(first) && !std::isprint(first)) {
        // A compiled chunk or 16-bit text: read the bytes unchanged.
        FileClose(state.file);
        state.file = FileOpen(file, kFileReadBinary);
        if (!state.file)
            return CannotRead(L, file, chunkName);
    }
    // The name must stay on the stack through the load, because lua_load gets a pointer into that
    // string.
    int status = lua_load(L, getF, &state, lua_tostring(L, chunkName));
    FileClose(state.file);
    lua_remove(L, chunkName);
    return status;
}

// A registered script is returned at once, with luaPath unused and errorText untouched. Otherwise
// the file is compiled in a temporary state; only the dumped bytes outlive it, and the script
// itself is not run here.
std::shared_ptr<TScriptCode> TScriptCode::Get(const TString& file, const TString& luaPath, TString* errorText)
{
    if (file.IsEmpty())
        return nullptr;
    TAssetManager* manager = TAsset::GetAssetManager();
    if (manager)
        if (auto cached = AssetCast<TScriptCode>(manager->Find(file).get()))
            return cached;

    lua_State* L = lua_open();
    LuaPushStr(L, luaPath.IsEmpty() ? TString("assets/?;../?;?") : luaPath);
    lua_setglobal(L, "LUA_PATH");
    std::shared_ptr<TScriptCode> code;
    if (LuaLoadFile(L, file.CStr()) == 0) {
        std::string chunk;
        if (lua_dump(L, LuaChunkBufferWriter, &chunk) == 0)
            code = std::make_shared<TScriptCode>(TString(chunk.data(), unsigned(chunk.size())),
                                                 uint32_t(chunk.size()));
        else if (errorText)
            *errorText = TString::Format("cannot compile %s", file.CStr());
    } else if (errorText) {
        *errorText = LuaValueText(L, -1);
    }
    lua_close(L);
    if (manager)
        manager->Add(file, code);
    return code;
}

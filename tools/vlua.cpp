// vlua: runs scripts of the engine's Lua dialect and compiles them to chunks.
//   vlua [-e text]... [script [args]]   runs the texts, then the script ("-" is stdin)
//   vlua -c out.luac script             compiles the script into a chunk file
//   vlua -v                             prints the version
// Errors are printed as the stand-alone Lua interpreter prints them: the
// program name, the message and a stack traceback, and the exit code is 1.

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kProgram = "vlua";

void PrintMessage(const char* message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message);
    std::fflush(stderr);
}

// Prints the error on top of the stack and pops it; returns the status.
int Report(lua_State* L, int status) {
    if (status != 0 && !lua_isnil(L, -1)) {
        const char* message = lua_tostring(L, -1);
        PrintMessage(message ? message : "(error object is not a string)");
        lua_pop(L, 1);
    }
    return status;
}

// Error handler: adds a stack traceback to string messages.
int Traceback(lua_State* L) {
    if (!lua_isstring(L, 1)) return 1;
    lua_getglobal(L, "debug");
    if (!lua_istable(L, -1)) return 1;
    lua_getfield(L, -1, "traceback");
    if (!lua_isfunction(L, -1)) return 1;
    lua_pushvalue(L, 1);
    lua_pushinteger(L, 2);
    lua_call(L, 2, 1);
    return 1;
}

// Calls the function below its nargs arguments with the traceback handler.
int ProtectedCall(lua_State* L, int nargs) {
    int base = lua_gettop(L) - nargs;
    lua_pushcfunction(L, Traceback);
    lua_insert(L, base);
    int status = lua_pcall(L, nargs, 0, base);
    lua_remove(L, base);
    return status;
}

int RunText(lua_State* L, const char* text) {
    int status = luaL_loadbuffer(L, text, std::strlen(text), "=(command line)");
    if (status == 0) status = ProtectedCall(L, 0);
    return Report(L, status);
}

// The global "arg": the script at 0, its arguments from 1, the options before it
// at negative indices, as the stand-alone interpreter sets it.
void SetArgTable(lua_State* L, char** argv, int argc, int scriptIndex) {
    lua_createtable(L, argc - scriptIndex - 1, scriptIndex + 1);
    for (int i = 0; i < argc; ++i) {
        lua_pushstring(L, argv[i]);
        lua_rawseti(L, -2, i - scriptIndex);
    }
    lua_setglobal(L, "arg");
}

int RunScript(lua_State* L, char** argv, int argc, int scriptIndex) {
    SetArgTable(L, argv, argc, scriptIndex);
    const char* file = std::strcmp(argv[scriptIndex], "-") == 0 ? nullptr : argv[scriptIndex];
    int status = luaL_loadfile(L, file);
    if (status == 0) {
        for (int i = scriptIndex + 1; i < argc; ++i) lua_pushstring(L, argv[i]);
        status = ProtectedCall(L, argc - scriptIndex - 1);
    }
    return Report(L, status);
}

int WriteChunk(lua_State*, const void* data, size_t size, void* file) {
    return std::fwrite(data, 1, size, static_cast<FILE*>(file)) == size ? 0 : 1;
}

int Compile(lua_State* L, const char* output, const char* input) {
    if (Report(L, luaL_loadfile(L, input)) != 0) return 1;
    FILE* file = std::fopen(output, "wb");
    if (file == nullptr) {
        std::string message = std::string("cannot open ") + output;
        PrintMessage(message.c_str());
        return 1;
    }
    bool written = lua_dump(L, WriteChunk, file) == 0;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        std::string message = std::string("cannot write ") + output;
        PrintMessage(message.c_str());
        return 1;
    }
    return 0;
}

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: %s [-e text]... [script [args]]\n"
                 "       %s -c out.luac script\n"
                 "       %s -v\n",
                 kProgram, kProgram, kProgram);
}

struct Options {
    std::vector<const char*> texts;
    int scriptIndex = 0;  // 0: no script
    bool version = false;
    bool valid = true;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "-e") == 0 && i + 1 < argc) {
            options.texts.push_back(argv[++i]);
        } else if (std::strcmp(a, "-v") == 0) {
            options.version = true;
        } else if (a[0] != '-' || std::strcmp(a, "-") == 0) {
            options.scriptIndex = i;
            break;
        } else {
            options.valid = false;
            break;
        }
    }
    return options;
}

int Run(lua_State* L, int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "-c") == 0) return Compile(L, argv[2], argv[3]);
    Options options = ParseOptions(argc, argv);
    if (!options.valid || (argc == 1)) {
        PrintUsage();
        return 1;
    }
    if (options.version) std::printf("%s\n", LUA_VERSION);
    for (const char* text : options.texts) {
        if (RunText(L, text) != 0) return 1;
    }
    if (options.scriptIndex != 0 && RunScript(L, argv, argc, options.scriptIndex) != 0) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    lua_State* L = luaL_newstate();
    if (L == nullptr) {
        PrintMessage("cannot create state: not enough memory");
        return 1;
    }
    luaL_openlibs(L);
    int result = Run(L, argc, argv);
    lua_close(L);
    return result;
}

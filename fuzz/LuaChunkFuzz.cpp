// Loads arbitrary bytes as a precompiled chunk of the dialect (bytes that do
// not start like a chunk get the format's header in front, so that the fuzzer
// works on function records) and runs what loads, in a state without
// libraries, for a bounded number of instructions and bytes: the loader and
// its code check must refuse anything that could reach outside the registers,
// constants, upvalues or code of a function.
#include "lua.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const char kHeader[] = "\x1bLua\x50\x01\x04\x04\x04\x06\x08\x09\x09\x08\xb6\x09\x93\x68\xe7\xf5\x7d\x41";
const size_t kMemoryLimit = 64u << 20;
const int kHookPeriod = 1000;
const int kHookBudget = 200;  // instructions: kHookPeriod * kHookBudget

struct Budget {
    size_t bytes = 0;
    int hooks = 0;
};

Budget* BudgetOf(lua_State* L) {
    void* budget = nullptr;
    lua_getallocf(L, &budget);
    return static_cast<Budget*>(budget);
}

void* Allocate(void* user, void* block, size_t oldSize, size_t newSize) {
    Budget* budget = static_cast<Budget*>(user);
    if (newSize == 0) {
        std::free(block);
        budget->bytes -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && budget->bytes + (newSize - oldSize) > kMemoryLimit) return nullptr;
    void* moved = std::realloc(block, newSize);
    if (moved != nullptr) budget->bytes = budget->bytes - oldSize + newSize;
    return moved;
}

void StopLongRuns(lua_State* L, lua_Debug*) {
    if (++BudgetOf(L)->hooks > kHookBudget) {
        lua_pushliteral(L, "instruction budget spent");
        lua_error(L);
    }
}

int Panic(lua_State*) { std::abort(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string chunk(reinterpret_cast<const char*>(data), size);
    if (chunk.empty() || chunk[0] != kHeader[0]) chunk.insert(0, kHeader, sizeof kHeader - 1);
    Budget budget;
    lua_State* L = lua_newstate(Allocate, &budget);
    if (L == nullptr) return 0;
    lua_atpanic(L, Panic);
    struct Rest {
        const char* bytes;
        size_t size;
    } rest{chunk.data(), chunk.size()};
    auto reader = [](lua_State*, void* data, size_t* length) -> const char* {
        Rest* rest = static_cast<Rest*>(data);
        *length = rest->size;
        rest->size = 0;
        return *length > 0 ? rest->bytes : nullptr;
    };
    if (lua_load(L, reader, &rest, "fuzz") == 0) {
        lua_sethook(L, StopLongRuns, LUA_MASKCOUNT, kHookPeriod);
        lua_pcall(L, 0, 0, 0);
    }
    lua_close(L);
    return 0;
}

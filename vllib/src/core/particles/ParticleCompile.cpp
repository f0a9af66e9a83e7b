// Compiling script values into stream entries: the command table, the
// generated f-functions, CompileParam and the native functions a particle
// system binds into its script state.
#include "core/particles/ParticleNodes.h"
#include "core/particles/ParticlesChunk.h"
#include "core/particles/TLuaParticleSystem.h"

#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"

#include "lauxlib.h"

#include <cstring>

namespace {

// Script values become a flat stream in which a command comes after the entries that compute its
// arguments. CompileParam enters CompileValue, which appends numbers and member reads directly and
// sends tables to CompileTable; AppendCommand calls back into the script library for a command's
// parameters and then appends the command itself. Everything gathers in mPending until
// AccumulateInitStream or AccumulateAnimStream moves it to a stream. Commands must be registered
// and the library run before a value that uses a command is compiled.
struct TCommand {
    const char* name;
    TParticleFactory factory;
    // True also defines a script function of that name; false only enters the command in
    // mCommands, for tables that name it in "cmd".
    bool scriptFunction;
};

// In the order they are registered.
const TCommand kCommands[] = {
    {"assign", &FAssign::Create, false},
    {"lt", &FLt::Create, false},
    {"le", &FLe::Create, false},
    {"add", &FAdd::Create, false},
    {"unm", &FUnm::Create, false},
    {"mul", &FMul::Create, false},
    {"div", &FDiv::Create, false},
    {"sub", &FSub::Create, false},
    {"index", &FIndex::Create, false},
    {"vindex", &FVIndex::Create, false},
    {"newindex", &FNewIndex::Create, false},
    {"fTimeScale", &FTimeScale::Create, true},
    {"fAge", &FAge::Create, true},
    {"fPick", &FPick::Create, true},
    {"fFade", &FFade::Create, true},
    {"fOpenCycle", &FOpenCycle::Create, true},
    {"fClosedCycle", &FClosedCycle::Create, true},
    {"fAlpha", &FAlpha::Create, true},
    {"fDebug", &FDebug::Create, true},
    {"fDistance", &FDistance::Create, true},
    {"f2dRadius", &F2dRadius::Create, true},
    {"f2dRotation", &F2dRotation::Create, true},
    {"fVec", &FVec::Create, true},
    {"fRange", &FRange::Create, true},
    {"fExpire", &FExpire::Create, true},
    {"fLess", &FLt::Create, true},
    {"fLessEqual", &FLe::Create, true},
};

// Numbers, or strings that convert to numbers.
bool AllNumbers(lua_State* L, int table, int count)
{
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, table, i);
        bool number = lua_isnumber(L, -1) != 0;
        lua_pop(L, 1);
        if (!number)
            return false;
    }
    return true;
}

template <class T>
std::shared_ptr<TParticleFunction> MakeConstant(const float* values)
{
    T value;
    // Copies as many floats as T holds, so values must have at least that many and T must consist
    // of plain floats.
    std::memcpy(&value, values, sizeof value);
    return std::make_shared<FPush<T>>(value);
}

std::shared_ptr<TParticleFunction> Constant(const float* values, int count)
{
    switch (count) {
    case 1:
        return std::make_shared<FPush<float>>(values[0]);
    case 2:
        return MakeConstant<TVec2>(values);
    case 3:
        return MakeConstant<TVec3>(values);
    default:
        return MakeConstant<TVec4>(values);
    }
}

TParticleStreamEntry Leaf(std::shared_ptr<TParticleFunction> node)
{
    TParticleStreamEntry entry;
    entry.mNode = std::move(node);
    return entry;
}

}  // namespace

void TLuaParticleSystem::AddCommand(const TString& name, TParticleFactory factory)
{
    mCommands[name] = factory;
    // For fAge this runs "function fAge(...) return CreateValue('fAge',arg); end", so the name
    // must be a valid script identifier. CreateValue is looked up when the function is called, not
    // when it is defined.
    mScript->DoLuaString(TString::Format("function %s(...) return CreateValue('%s',arg); end", name.CStr(),
                                         name.CStr()));
}

void TLuaParticleSystem::RegisterCommands()
{
    for (const TCommand& command : kCommands) {
        if (command.scriptFunction)
            AddCommand(command.name, command.factory);
        else
            mCommands[command.name] = command.factory;
    }
}

void TLuaParticleSystem::BindFunctions()
{
    lua_State* L = mScript->GetState();
    LuaBindMember(L, "SetRendererOption1", this, &TLuaParticleSystem::SetRendererOption1);
    LuaBindMember(L, "SetRendererOption2", this, &TLuaParticleSystem::SetRendererOption2);
    LuaBindMember(L, "SetRendererOption3", this, &TLuaParticleSystem::SetRendererOption3);
    LuaBindMember(L, "SetRendererOption4", this, &TLuaParticleSystem::SetRendererOption4);
    LuaBindMember(L, "SetNumParticles", this, &TLuaParticleSystem::SetNumParticles);
    LuaBindMember(L, "_SetTexture", this, &TLuaParticleSystem::_SetTexture);
    LuaBindMember(L, "CreateParticles", this, &TLuaParticleSystem::CreateParticles);
    LuaBindMember(L, "Allocate", this, &TLuaParticleSystem::AllocateForScript);
    LuaBindMember(L, "CompileParam", this, &TLuaParticleSystem::CompileParam);
    LuaBindMember(L, "GetParticleMemberParts", this, &TLuaParticleSystem::GetParticleMemberParts);
    LuaBindMember(L, "GetParticleCount", this, &TLuaParticleSystem::GetParticleCount);
    LuaBindMember(L, "AccumulateInitStream", this, &TLuaParticleSystem::AccumulateInitStream);
    LuaBindMember(L, "AccumulateAnimStream", this, &TLuaParticleSystem::AccumulateAnimStream);
    LuaBindMember(L, "Done", this, &TLuaParticleSystem::Done);
}

void TLuaParticleSystem::RunLibrary()
{
    mScript->RunChunk(reinterpret_cast<const char*>(kParticlesChunk), kParticlesChunkSize, "particles.lua");
}

std::shared_ptr<TParticleFunction> TLuaParticleSystem::CreateCommand(const TString& name)
{
    auto found = mCommands.find(name);
    if (found == mCommands.end() || !found->second) {
        mScript->DoLuaString(TString::Format("_ALERT('Type not found: %s');", name.CStr()));
        return nullptr;
    }
    // The factory's raw pointer passes to the shared pointer, which deletes it.
    return std::shared_ptr<TParticleFunction>(found->second());
}

void TLuaParticleSystem::PushMember(lua_State* L, TParticleMember member)
{
    // The pointer carries the packed bits themselves and addresses nothing, so it must never be
    // dereferenced; CompileValue and GetParticleMemberParts turn it back with Unpack.
    TParticleMemberHandle handle{reinterpret_cast<void*>(uintptr_t(member.Pack()))};
    LuaResult<TParticleMemberHandle>::Push(L, handle);
}

int TLuaParticleSystem::CompileParam(lua_State* L)
{
    int width = 0;
    // A refused value gives the script no result at all, unlike a value that compiles to nothing,
    // which gives 0.
    if (!CompileValue(L, 1, &width))
        return 0;
    lua_pushnumber(L, width);
    return 1;
}

bool TLuaParticleSystem::CompileValue(lua_State* L, int index, int* width)
{
    *width = 0;
    switch (lua_type(L, index)) {
    case LUA_TTABLE:
        return CompileTable(L, index, width);
    case LUA_TNUMBER:
        mPending.push_back(Leaf(std::make_shared<FPush<float>>(float(lua_tonumber(L, index)))));
        *width = 1;
        return true;
    case LUA_TUSERDATA: {
        TParticleMember member = TParticleMember::Unpack(uint32_t(uintptr_t(lua_touserdata(L, index))));
        mPending.push_back(Leaf(std::make_shared<FGetParticleParam>(member)));
        *width = member.mCount;
        return true;
    }
    // Nil, booleans, strings and functions append nothing and leave the width 0, yet count as
    // success.
    default:
        return true;
    }
}

bool TLuaParticleSystem::CompileTable(lua_State* L, int index, int* width)
{
    // A negative index would name another slot after the pushes below.
    index = LuaAbsoluteIndex(L, index);
    int count = LuaTableLength(L, index);
    lua_pushstring(L, "cmd");
    // Raw access, so that a metatable on the value is not consulted.
    lua_rawget(L, index);
    bool hasCommand = !lua_isnil(L, -1);
    TString name = LuaToStr(L, -1);
    lua_pop(L, 1);
    // {1, 0.5, 0} becomes one TVec3 constant of width 3 and not a command over three entries; an
    // empty table or more than four numbers is refused.
    if (!hasCommand && AllNumbers(L, index, count)) {
        if (count < 1 || count > 4)
            return false;
        float values[4];
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L, index, i);
            values[i - 1] = float(lua_tonumber(L, -1));
            lua_pop(L, 1);
        }
        mPending.push_back(Leaf(Constant(values, count)));
        *width = count;
        return true;
    }
    // A table that names no command but holds something other than numbers, such as a nested value
    // beside a 2, has its own elements compiled as the arguments of fVec.
    if (name.Length() == 0) {
        AppendCommand(L, "fVec", index, count, width);
        return true;
    }
    lua_pushstring(L, "params");
    lua_rawget(L, index);
    // The params value stays on the stack while AppendCommand reads it through this absolute
    // index, and is popped afterwards.
    int params = lua_gettop(L);
    int paramCount = lua_istable(L, params) ? LuaTableLength(L, params) : 0;
    AppendCommand(L, name, params, paramCount, width);
    lua_pop(L, 1);
    return true;
}

// Compiles the parameters (through the library's CompileParameters), then
// the command over them.
void TLuaParticleSystem::AppendCommand(lua_State* L, const TString& name, int params, int count, int* width)
{
    // The parameters' entries must come first: "add" with params {1, 2} leaves constant 1,
    // constant 2 and then add in mPending, with widths 1 and 1 returned here.
    lua_getglobal(L, "CompileParameters");
    lua_pushvalue(L, params);
    lua_call(L, 1, 1);
    TParticleStreamEntry entry;
    entry.mArgCount = uint8_t(count);
    // Up to three widths live inside the entry and move with it; a longer list is only pointed to
    // in mWidthPool, so such an entry relies on the pool staying in place.
    uint8_t* widths = entry.mInline;
    if (entry.mArgCount > 3) {
        // The position is 8 bits wide: longer lists wrap onto earlier ones,
        // which only changes widths that are informative by then.
        widths = mWidthPool + mWidthPoolUsed;
        entry.mPoolWidths = widths;
        mWidthPoolUsed = uint8_t(mWidthPoolUsed + entry.mArgCount);
    }
    for (int i = 1; i <= entry.mArgCount; ++i) {
        uint8_t w = 0;
        if (lua_istable(L, -1)) {
            lua_rawgeti(L, -1, i);
            if (lua_isnumber(L, -1))
                w = LuaToUInt8(L, -1);
            lua_pop(L, 1);
        }
        widths[i - 1] = w;
    }
    lua_pop(L, 1);
    entry.mNode = CreateCommand(name);
    // CreateCommand has already alerted the script; the width stays 0.
    if (!entry.mNode)
        return;
    *width = entry.mNode->GetResultWidth(entry.mArgCount, entry.ArgWidths());
    // Appended after the width was taken, since the move empties mNode.
    mPending.push_back(std::move(entry));
}

int TLuaParticleSystem::AllocateForScript(lua_State* L)
{
    PushMember(L, Allocate(LuaToUInt8(L, 1)));
    return 1;
}

int TLuaParticleSystem::GetParticleMemberParts(lua_State* L)
{
    TParticleMember member = TParticleMember::Unpack(uint32_t(uintptr_t(lua_touserdata(L, 1))));
    lua_pushnumber(L, member.mFirst);
    lua_pushnumber(L, member.mCount);
    return 2;
}

void TLuaParticleSystem::Accumulate(TParticleStream& stream)
{
    for (TParticleStreamEntry& entry : mPending)
        stream.push_back(std::move(entry));
    // The moved entries have lost their nodes and must be gone before the next value is compiled.
    mPending.clear();
}

// Both streams draw on the same pending list: whatever was compiled since the last accumulation
// goes to the stream whose function is called first, so finish one stream's values before
// compiling the other's.
void TLuaParticleSystem::AccumulateInitStream()
{
    mInitBatch.Forget();
    Accumulate(mInitStream);
}

void TLuaParticleSystem::AccumulateAnimStream()
{
    mAnimBatch.Forget();
    Accumulate(mAnimStream);
}

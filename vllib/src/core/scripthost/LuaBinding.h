// Exposes native member functions (and free functions) to scripts as named
// script functions. Each binding is a C closure whose one upvalue, a userdata
// record owned by Lua, holds the object and the member-function pointer; one
// thunk per signature reads the script's arguments, calls and pushes the
// result. Conversions never raise script errors: missing or mistyped
// arguments read as 0, false, "" or null.
//
// A bound object is not owned by its bindings, but the state keeps a list of
// each object's binding records: LuaUnbind disarms the closure it removes,
// and LuaUnbindObject disarms every closure of an object, so a script that
// kept one (local f = GetMoney) gets a script error instead of a call into a
// destroyed object.
#pragma once

#include "core/scripthost/LuaMessage.h"
#include "core/scripthost/LuaValue.h"
#include "core/base/TString.h"

#include "lua.h"

#include <concepts>
#include <cstdint>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

class TLuaTable;

// A table argument: a copy of the value (of any type) in a new TLuaTable that
// the script owning the state deletes at its next call into Lua.
TLuaTable* LuaArgTable(lua_State* L, int index);

// What a particle system hands back for a member: scripts see its first word
// as a boxed pointer with the metatable held by the global "ParticleMemberMT".
struct TParticleMemberHandle {
    void* mMember = nullptr;
};

// Argument readers, one per parameter type.
template <class T>
struct LuaArg {
    static_assert(sizeof(T) == 0, "no script conversion for this parameter type");
};
template <>
struct LuaArg<int32_t> {
    static int32_t Get(lua_State* L, int i) { return LuaToInt32(L, i); }
};
template <>
struct LuaArg<uint32_t> {
    static uint32_t Get(lua_State* L, int i) { return LuaToUInt32(L, i); }
};
template <>
struct LuaArg<uint8_t> {
    static uint8_t Get(lua_State* L, int i) { return LuaToUInt8(L, i); }
};
template <>
struct LuaArg<float> {
    static float Get(lua_State* L, int i) { return float(lua_tonumber(L, i)); }
};
template <>
struct LuaArg<bool> {
    static bool Get(lua_State* L, int i) { return lua_toboolean(L, i) != 0; }
};
template <>
struct LuaArg<TString> {
    static TString Get(lua_State* L, int i) { return LuaToStr(L, i); }
};
// The text stays valid for the duration of the call.
template <>
struct LuaArg<const char*> {
    static const char* Get(lua_State* L, int i) { return lua_tostring(L, i); }
};
template <>
struct LuaArg<TLuaTable*> {
    static TLuaTable* Get(lua_State* L, int i) { return LuaArgTable(L, i); }
};
template <>
struct LuaArg<TMessage*> {
    static TMessage* Get(lua_State* L, int i) { return static_cast<TMessage*>(LuaOptUserdata(L, i)); }
};

// Result pushers, one per result type.
template <class T>
struct LuaResult {
    static_assert(sizeof(T) == 0, "no script conversion for this result type");
};
template <>
struct LuaResult<bool> {
    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
};
template <>
struct LuaResult<int32_t> {
    static void Push(lua_State* L, int32_t value) { lua_pushnumber(L, value); }
};
template <>
struct LuaResult<uint32_t> {
    static void Push(lua_State* L, uint32_t value) { lua_pushnumber(L, value); }
};
template <>
struct LuaResult<uint8_t> {
    static void Push(lua_State* L, uint8_t value) { lua_pushnumber(L, value); }
};
template <>
struct LuaResult<float> {
    static void Push(lua_State* L, float value) { lua_pushnumber(L, value); }
};
template <>
struct LuaResult<TString> {
    static void Push(lua_State* L, const TString& value) { LuaPushStr(L, value); }
};
template <class T>
    requires std::derived_from<T, TMessage>
struct LuaResult<T*> {
    static void Push(lua_State* L, T* message) { LuaPushMessage(L, message); }
};
template <>
struct LuaResult<TParticleMemberHandle> {
    static void Push(lua_State* L, const TParticleMemberHandle& handle);
};

// Reads the arguments from index first upward (the last parameter first),
// calls, pushes the result; returns the result count.
template <class R, class... A, class Call>
int LuaCallAndPush(lua_State* L, int first, Call&& call)
{
    std::tuple<std::decay_t<A>...> args;
    [&]<size_t... I>(std::index_sequence<I...>) {
        constexpr size_t last = sizeof...(A) - 1;
        ((std::get<last - I>(args) = LuaArg<std::tuple_element_t<last - I, decltype(args)>>::Get(
              L, first + int(last - I))),
         ...);
    }(std::index_sequence_for<A...>{});
    if constexpr (std::is_void_v<R>) {
        std::apply(call, args);
        return 0;
    } else {
        LuaResult<std::decay_t<R>>::Push(L, std::apply(call, args));
        return 1;
    }
}

template <class C, class R, class... A>
int LuaInvokeMember(C* object, R (C::*member)(A...), lua_State* L, int first)
{
    return LuaCallAndPush<R, A...>(L, first, [&](auto&... a) -> decltype(auto) { return (object->*member)(a...); });
}

template <class C, class R, class... A>
int LuaInvokeMember(C* object, R (C::*member)(A...) const, lua_State* L, int first)
{
    return LuaCallAndPush<R, A...>(L, first, [&](auto&... a) -> decltype(auto) { return (object->*member)(a...); });
}

template <class R, class... A>
int LuaInvokeFunction(R (*function)(A...), lua_State* L, int first)
{
    return LuaCallAndPush<R, A...>(L, first, [&](auto&... a) -> decltype(auto) { return function(a...); });
}

template <class Member>
struct LuaMemberClass;
template <class C, class R, class... A>
struct LuaMemberClass<R (C::*)(A...)> {
    using Type = C;
};
template <class C, class R, class... A>
struct LuaMemberClass<R (C::*)(A...) const> {
    using Type = C;
};

// A member taking the state itself returns its own result count.
template <class Member>
constexpr bool kLuaRawMember = false;
template <class C>
constexpr bool kLuaRawMember<int (C::*)(lua_State*)> = true;

// The record layouts. Each begins with the object pointer, which is null
// once the object has unbound.
template <class Member>
struct LuaMemberRecord {
    void* object;
    Member member;

    auto* Target() const { return static_cast<typename LuaMemberClass<Member>::Type*>(object); }
};

template <class Member>
struct LuaAdjustedMemberRecord {
    void* object;
    Member member;
    int32_t adjust;  // bytes added to the object pointer before the call

    auto* Target() const
    {
        return static_cast<typename LuaMemberClass<Member>::Type*>(
            static_cast<void*>(static_cast<char*>(object) + adjust));
    }
};

template <class Function>
struct LuaFunctionRecord {
    Function function;
};

// Raises the script error of a closure whose object has gone.
int LuaObjectGoneError(lua_State* L);

template <class Record>
Record* LuaUpvalueRecord(lua_State* L)
{
    return static_cast<Record*>(lua_touserdata(L, lua_upvalueindex(1)));
}

template <class Record>
int LuaMemberThunk(lua_State* L)
{
    Record* record = LuaUpvalueRecord<Record>(L);
    if (!record->object)
        return LuaObjectGoneError(L);
    return LuaInvokeMember(record->Target(), record->member, L, 1);
}

template <class Record>
int LuaRawMemberThunk(lua_State* L)
{
    Record* record = LuaUpvalueRecord<Record>(L);
    if (!record->object)
        return LuaObjectGoneError(L);
    return (record->Target()->*record->member)(L);
}

template <class Record>
int LuaFunctionThunk(lua_State* L)
{
    return LuaInvokeFunction(LuaUpvalueRecord<Record>(L)->function, L, 1);
}

// Registration plumbing (LuaBinding.cpp): a table index that survives
// pushes, and the per-object lists of records.
int LuaAbsoluteIndex(lua_State* L, int index);
// Enters the record on the stack top in the lists of owner.
void LuaTrackRecord(lua_State* L, const void* owner, const char* name);

// Stores a closure of thunk over a new record under name in the table at
// tableIndex; a tracked record is listed under its owner.
template <class Record>
void LuaStoreBinding(lua_State* L, const char* name, lua_CFunction thunk, const Record& record, int tableIndex,
                     const void* owner)
{
    tableIndex = LuaAbsoluteIndex(L, tableIndex);
    lua_pushstring(L, name);
    new (lua_newuserdata(L, sizeof(Record))) Record(record);
    if (owner)
        LuaTrackRecord(L, owner, name);
    lua_pushcclosure(L, thunk, 1);
    lua_settable(L, tableIndex);
}

template <class Record>
lua_CFunction LuaMemberThunkFor()
{
    if constexpr (kLuaRawMember<decltype(Record::member)>)
        return &LuaRawMemberThunk<Record>;
    else
        return &LuaMemberThunk<Record>;
}

// Binds object->member as the script function name (a global, or a field of
// the table at tableIndex). The object must unbind (LuaUnbindObject with the
// same pointer, or LuaUnbind of each name) before it is destroyed.
template <class T, class Member>
void LuaBindMember(lua_State* L, const char* name, T* object, Member member, int tableIndex = LUA_GLOBALSINDEX)
{
    using C = typename LuaMemberClass<Member>::Type;
    using Record = LuaMemberRecord<Member>;
    Record record{static_cast<void*>(static_cast<C*>(object)), member};
    LuaStoreBinding(L, name, LuaMemberThunkFor<Record>(), record, tableIndex, object);
}

// The same with the layout that carries a this-adjustment (always 0 here).
template <class T, class Member>
void LuaBindMemberAdjusted(lua_State* L, const char* name, T* object, Member member,
                           int tableIndex = LUA_GLOBALSINDEX)
{
    using C = typename LuaMemberClass<Member>::Type;
    using Record = LuaAdjustedMemberRecord<Member>;
    Record record{static_cast<void*>(static_cast<C*>(object)), member, 0};
    LuaStoreBinding(L, name, LuaMemberThunkFor<Record>(), record, tableIndex, object);
}

// Binds a free function; it lives as long as the state.
template <class R, class... A>
void LuaBindFunction(lua_State* L, const char* name, R (*function)(A...), int tableIndex = LUA_GLOBALSINDEX)
{
    using Record = LuaFunctionRecord<R (*)(A...)>;
    LuaStoreBinding(L, name, &LuaFunctionThunk<Record>, Record{function}, tableIndex, nullptr);
}

// Sets the global name to nil; when it held a member binding, that closure
// is disarmed. An earlier binding of the name does not come back.
void LuaUnbind(lua_State* L, const char* name);
// Disarms every closure bound for owner (the pointer given when binding) and
// sets to nil each global that still holds one of them.
void LuaUnbindObject(lua_State* L, const void* owner);

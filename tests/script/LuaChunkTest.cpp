// Precompiled chunks of the dialect: the header bytes, the record order of a
// function, wide-string constants, the instruction words of small functions,
// the writer's byte order and the messages for chunks that do not fit.

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Instruction words: opcode in bits 0-5, C in 6-14, B in 15-23, A in 24-31.
enum Op : uint32_t {
    LOADK = 1, LOADBOOL = 2, LOADNIL = 3, GETGLOBAL = 5, SETTABLE = 9, NEWTABLE = 10, ADD = 12, SUB = 13,
    BAND = 16, SHR = 19, NOT = 22, JMP = 24, EQ = 25, LT = 26, TEST = 28, CALL = 29, RETURN = 31, FORLOOP = 32,
    TFORLOOP = 33, TFORPREP = 34, SETLIST = 35, SETLISTO = 36, CLOSURE = 38
};
constexpr uint32_t kConstant = 250;  // an operand from here up names constant (operand - 250)

// No operand is masked, so a must stay below 256 and b and c below 512, or they spill into
// neighbouring fields. For example, ABC(RETURN, 0, 1, 0) is 31 | 1 << 15 = 0x801F.
constexpr uint32_t ABC(Op op, uint32_t a, uint32_t b, uint32_t c) { return op | c << 6 | b << 15 | a << 24; }
// Bx fills the 18 bits that B and C otherwise share, bits 6 to 23.
constexpr uint32_t ABx(Op op, uint32_t a, uint32_t bx) { return op | bx << 6 | a << 24; }
// Signed operands are stored with 131071 (2^17 - 1) added, so a jump of -3 is written as 131068.
constexpr uint32_t AsBx(Op op, uint32_t a, int sbx) { return ABx(op, a, static_cast<uint32_t>(sbx + 131071)); }

// Walks a chunk written on this (little-endian) machine in the record order of
// the format, noting every multi-byte field and the code of every function.
class ChunkWalker {
public:
    // Keeps a reference, not a copy: the string must outlive the walker.
    explicit ChunkWalker(const std::string& bytes) : mBytes(bytes) {}

    // Meant to be called once per walker, since code and the noted fields only accumulate. The 22
    // bytes are the 14-byte header and the 8-byte test number.
    bool Walk() {
        if (mBytes.size() < 22) return false;
        for (size_t offset = 14; offset < 22; offset += 8) Field(offset, 8);  // test number
        mPos = 22;
        // Ending exactly at the last byte matters: a misread record would leave bytes over or run
        // out of them.
        return Function() && mPos == mBytes.size();
    }

    // The chunk as a big-endian writer would have made it.
    std::string Swapped() const {
        // Needs a successful Walk first, because only the fields noted there are turned round.
        std::string out = mBytes;
        // Byte 5 is the byte-order flag: 1 for little-endian, 0 for big-endian.
        out[5] = 0;
        // Bytes are read from mBytes and written to the copy, so no byte is overwritten before it
        // is used. A count stored as 09 00 00 00 becomes 00 00 00 09.
        for (auto [offset, width] : mFields)
            for (size_t i = 0; i < width; ++i) out[offset + i] = mBytes[offset + width - 1 - i];
        return out;
    }

    std::vector<std::vector<uint32_t>> code;  // per function, the main one first

private:
    bool Has(size_t n) const { return mPos + n <= mBytes.size(); }
    void Field(size_t offset, size_t width) { mFields.emplace_back(offset, width); }

    bool Scalar(size_t width, uint32_t* value = nullptr) {
        if (!Has(width)) return false;
        // Copies four bytes whatever the width, so a caller may ask for the value only with width
        // 4.
        if (value) std::memcpy(value, mBytes.data() + mPos, 4);
        // Single bytes have no order and are not noted.
        if (width > 1) Field(mPos, width);
        mPos += width;
        return true;
    }
    // Counts of 2^24 or more are taken as a sign of a misread record, which also keeps the loops
    // over them short.
    bool Count(uint32_t* n) { return Scalar(4, n) && *n < (1u << 24); }
    // The count is in units and includes the terminating zero. A wide string passes unit 2.
    bool String(size_t unit = 1) {
        uint32_t n;
        if (!Count(&n) || !Has(n * unit)) return false;
        // Each wide unit is noted as a field of its own, so that swapping turns the bytes within a
        // unit but keeps the units in order.
        if (unit > 1)
            for (uint32_t i = 0; i < n; ++i) Field(mPos + i * unit, unit);
        mPos += n * unit;
        return true;
    }

    bool Function() {
        uint32_t n;
        // The slot is taken before any nested function is read, which puts parents ahead of their
        // children. It is kept as an index because the nested calls append to code and could
        // invalidate a reference.
        size_t index = code.size();
        code.emplace_back();
        if (!String() || !Scalar(4) || !Has(4)) return false;  // source, line defined
        mPos += 4;  // upvalues, parameters, vararg flag, stack size
        if (!Count(&n)) return false;  // line information
        for (uint32_t i = 0; i < n; ++i)
            if (!Scalar(4)) return false;
        if (!Count(&n)) return false;  // locals: name, start, end
        for (uint32_t i = 0; i < n; ++i)
            if (!String() || !Scalar(4) || !Scalar(4)) return false;
        if (!Count(&n)) return false;  // upvalue names
        for (uint32_t i = 0; i < n; ++i)
            if (!String()) return false;
        if (!Count(&n)) return false;  // constants
        for (uint32_t i = 0; i < n; ++i)
            if (!Constant()) return false;
        // Nested functions are stored ahead of the parent's own instructions, so the recursion
        // finishes before this function's slot is filled.
        if (!Count(&n)) return false;  // nested functions
        for (uint32_t i = 0; i < n; ++i)
            if (!Function()) return false;
        if (!Count(&n)) return false;  // code
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t word;
            if (!Scalar(4, &word)) return false;
            code[index].push_back(word);
        }
        return true;
    }

    bool Constant() {
        if (!Has(1)) return false;
        // The type byte selects the payload: nil has none, a number has 8 bytes, and types 4 and 9
        // are narrow and wide strings. Any other type ends the walk as a failure.
        switch (mBytes[mPos++]) {
            case 0: return true;
            case 3: return Scalar(8);
            case 4: return String();
            case 9: return String(2);
            default: return false;
        }
    }

    const std::string& mBytes;
    size_t mPos = 0;
    std::vector<std::pair<size_t, size_t>> mFields;
};

int AppendChunk(lua_State*, const void* data, size_t size, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    // Zero lets the dump go on to its next piece.
    return 0;
}

class LuaChunkTest : public ::testing::Test {
protected:
    LuaChunkTest() : L(luaL_newstate()) { luaL_openlibs(L); }
    ~LuaChunkTest() override { lua_close(L); }

    std::string Dump(const char* source) {
        std::string chunk;
        // EXPECT is used rather than ASSERT, because ASSERT returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_EQ(luaL_loadstring(L, source), 0) << lua_tostring(L, -1);
        EXPECT_EQ(lua_dump(L, AppendChunk, &chunk), 0);
        // lua_dump leaves the function on the stack; removing it keeps the helper balanced.
        lua_pop(L, 1);
        return chunk;
    }

    std::vector<std::vector<uint32_t>> Code(const char* source) {
        std::string chunk = Dump(source);
        ChunkWalker walker(chunk);
        EXPECT_TRUE(walker.Walk()) << source;
        return walker.code;
    }

    // Loads a chunk under the name "chunk"; the error text when it is refused.
    std::string LoadError(const std::string& chunk) {
        // The chunk is only loaded, not run, so an error text comes from the loader.
        if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "chunk") == 0) {
            lua_pop(L, 1);
            return "";
        }
        // Copied before the pop, after which Lua may collect the text.
        std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        return message;
    }

    // Runs a chunk that returns one number.
    double RunNumber(const std::string& chunk) {
        EXPECT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "chunk"), 0) << lua_tostring(L, -1);
        EXPECT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
        double result = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return result;
    }

    lua_State* L;
};

// Four signature bytes, version 0x50 for 5.0 and the little-endian flag 1; then the sizes of int,
// size_t and instruction in bytes, the widths of opcode, A, B and C in bits (6 + 8 + 9 + 9 = 32),
// and the size of a number.
const std::string kHeader("\x1bLua\x50\x01\x04\x04\x04\x06\x08\x09\x09\x08", 14);

TEST_F(LuaChunkTest, HeaderIsTheFiveZeroHeaderWithAFourByteSizeField) {
    std::string chunk = Dump("return 1");
    ASSERT_GE(chunk.size(), 22u);
    EXPECT_EQ(chunk.substr(0, 14), kHeader);
    double test;
    // Offset 14 is not aligned for a double, hence the byte copy.
    std::memcpy(&test, chunk.data() + 14, 8);
    EXPECT_EQ(test, 3.14159265358979323846e7);
    ChunkWalker walker(chunk);
    EXPECT_TRUE(walker.Walk());  // every record where the format puts it
}

TEST_F(LuaChunkTest, SourceNameIsAFourByteCountAndTheTextWithItsZero) {
    std::string chunk = Dump("return 1");  // luaL_loadstring names the chunk by its text
    // The first function record starts at 22. The eight characters of the text and its zero make
    // the count 9, and the four count bytes bring the piece to 13.
    EXPECT_EQ(chunk.substr(22, 4 + 9), std::string("\x09\0\0\0return 1\0", 13));
}

TEST_F(LuaChunkTest, WideConstantIsTypeNineWithAUnitCountAndUnits) {
    std::string chunk = Dump("return L\"ab\"");
    // Constant count 4 bytes, type 1, unit count 4, three units 6, then the zero count of nested
    // functions 4: together 19.
    const std::string constants("\x01\0\0\0\x09\x03\0\0\0a\0b\0\0\0\0\0\0\0", 19);  // one constant, no functions
    EXPECT_NE(chunk.find(constants), std::string::npos);
    ASSERT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "chunk"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    ASSERT_EQ(luaL_loadstring(L, "return L\"ab\""), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    EXPECT_EQ(lua_type(L, -2), LUA_TWSTRING);
    EXPECT_TRUE(lua_rawequal(L, -1, -2));  // the same interned object
}

TEST_F(LuaChunkTest, SmallFunctionsHaveTheFiveZeroCodeShapes) {
    struct Case {
        const char* source;
        std::vector<uint32_t> code;
    };
    // Constants are numbered in order of first appearance in the source, and a repeated value
    // keeps its number: in "local a = 1 return a & 3, a >> 1" the shift uses k0 again, while 3 is
    // k1.
    const uint32_t k0 = kConstant, k1 = kConstant + 1, k2 = kConstant + 2;
    // Jumps count from the following instruction. In the while loop the JMP at 1 with offset 1
    // lands on the LT at 3, and the JMP at 4 with offset -3 returns to the ADD at 2. The B of a
    // RETURN is the number of values plus one. A closing RETURN without values ends every case,
    // even after an explicit return.
    const Case cases[] = {
        {"local a, b; return a + b",  // locals start as nil even at the first instruction
         {ABC(LOADNIL, 0, 1, 0), ABC(ADD, 2, 0, 1), ABC(RETURN, 2, 2, 0), ABC(RETURN, 0, 1, 0)}},
        {"local a = 1 return a & 3, a >> 1",
         {ABx(LOADK, 0, 0), ABC(BAND, 1, 0, k1), ABC(SHR, 2, 0, k0), ABC(RETURN, 1, 3, 0), ABC(RETURN, 0, 1, 0)}},
        {"local i = 0 while i < 3 do i = i + 1 end",  // the condition comes after the body
         {ABx(LOADK, 0, 0), AsBx(JMP, 0, 1), ABC(ADD, 0, 0, k2), ABC(LT, 1, 0, k1), AsBx(JMP, 0, -3),
          ABC(RETURN, 0, 1, 0)}},
        {"for i = 1, 3 do end",  // the counter is the variable: subtract the step once, then loop
         {ABx(LOADK, 0, 0), ABx(LOADK, 1, 1), ABx(LOADK, 2, 0), ABC(SUB, 0, 0, 2), AsBx(JMP, 0, 0),
          AsBx(FORLOOP, 0, -1), ABC(RETURN, 0, 1, 0)}},
        {"for k, v in t do end",
         {ABx(GETGLOBAL, 0, 0), ABC(LOADNIL, 1, 3, 0), AsBx(TFORPREP, 0, 0), ABC(TFORLOOP, 0, 0, 1),
          AsBx(JMP, 0, -2), ABC(RETURN, 0, 1, 0)}},
        {"return {1, 2, 3}",
         {ABC(NEWTABLE, 0, 3, 0), ABx(LOADK, 1, 0), ABx(LOADK, 2, 1), ABx(LOADK, 3, 2), ABx(SETLIST, 0, 2),
          ABC(RETURN, 0, 2, 0), ABC(RETURN, 0, 1, 0)}},
        {"return {f()}",
         {ABC(NEWTABLE, 0, 1, 0), ABx(GETGLOBAL, 1, 0), ABC(CALL, 1, 1, 0), ABx(SETLISTO, 0, 0),
          ABC(RETURN, 0, 2, 0), ABC(RETURN, 0, 1, 0)}},
        {"return { & 10; x = 1 }",  // log2 of the hash size + 1
         {ABC(NEWTABLE, 0, 0, 4), ABC(SETTABLE, 0, k0, k1), ABC(RETURN, 0, 2, 0),
          ABC(RETURN, 0, 1, 0)}},
        {"local a = not b",
         {ABx(GETGLOBAL, 0, 0), ABC(NOT, 0, 0, 0), ABC(RETURN, 0, 1, 0)}},
        {"local a = b or c",  // the tested value itself is the result
         {ABx(GETGLOBAL, 0, 0), ABC(TEST, 0, 0, 1), AsBx(JMP, 0, 1), ABx(GETGLOBAL, 0, 1),
          ABC(RETURN, 0, 1, 0)}},
        {"local a = b == nil",  // booleans are never constants
         {ABx(GETGLOBAL, 0, 0), ABC(EQ, 1, 0, k1), AsBx(JMP, 0, 1),
          ABC(LOADBOOL, 0, 0, 1), ABC(LOADBOOL, 0, 1, 0), ABC(RETURN, 0, 1, 0)}},
    };
    for (const Case& c : cases) {
        auto code = Code(c.source);
        ASSERT_FALSE(code.empty()) << c.source;
        // Only the main function is compared.
        EXPECT_EQ(code[0], c.code) << c.source;
    }
}

TEST_F(LuaChunkTest, ListsAreStoredThirtyTwoItemsAtATime) {
    std::string source = "return {";
    // One item more than a batch of 32, so that a second store is needed.
    for (int i = 1; i <= 33; ++i) source += "0,";
    source += "}";
    auto code = Code(source.c_str());
    ASSERT_FALSE(code.empty());
    std::vector<uint32_t> stores;
    // The low six bits of a word are its opcode.
    for (uint32_t word : code[0])
        if ((word & 63) == SETLIST) stores.push_back(word);
    // Bx is the zero-based index of the last item stored: 31 closes the first full batch, and 32
    // is the single item left.
    EXPECT_EQ(stores, (std::vector<uint32_t>{ABx(SETLIST, 0, 31), ABx(SETLIST, 0, 32)}));
    // The array size is packed as a 3-bit factor below an exponent. 4 * 2^3 = 32 would be too
    // small for 33 items, so the size is rounded up to 40.
    EXPECT_EQ(code[0][0], ABC(NEWTABLE, 0, (3 << 3) | 5, 0));  // 33 items: 5 * 2^3
    // Skips the eight characters of "return {" to reuse the same items in a local table.
    EXPECT_EQ(RunNumber("local t = {" + std::string(source.c_str() + 8) + " return table.getn(t)"), 33);
}

TEST_F(LuaChunkTest, NestedFunctionsFollowTheConstants) {
    auto code = Code("local function f(a, b) return a + b end");
    ASSERT_EQ(code.size(), 2u);
    // The operand 0 of CLOSURE picks the first nested function, whose code is the second entry in
    // the list.
    EXPECT_EQ(code[0], (std::vector<uint32_t>{ABx(CLOSURE, 0, 0), ABC(RETURN, 0, 1, 0)}));
    // The parameters take registers 0 and 1, so the sum goes to register 2.
    EXPECT_EQ(code[1], (std::vector<uint32_t>{ABC(ADD, 2, 0, 1), ABC(RETURN, 2, 2, 0), ABC(RETURN, 0, 1, 0)}));
}

TEST_F(LuaChunkTest, DumpedChunksLoadAndRun) {
    const char* source =
        "local s = 0\n"
        "for i = 1, 10 do if i == 5 then continue end s = s + i end\n"
        "local t = { & 2 & 4; 1, 2, x = 3 }\n"
        "local n = 0 for k, v in t do n = n + v end\n"
        "local w = 0 while w < 100 do w = w + 7 end\n"
        "local f = function(...) return arg.n end\n"
        "return s + n + w + f(1, 2, 3) + (0xf0 | 0x0f) + string.len(tostring(L\"abc\"))";
    // In the order of the sum: 1 to 10 without 5 is 50, the table values 1 + 2 + 3 are 6, the
    // first multiple of 7 not below 100 is 105, three arguments, 0xf0 | 0x0f is 255, and three
    // characters.
    double expected = 50 + 6 + 105 + 3 + 255 + 3;
    EXPECT_EQ(RunNumber(Dump(source)), expected);
    std::string stripped;  // without debug information too
    ASSERT_EQ(luaL_loadstring(L, source), 0);
    ASSERT_EQ(lua_dump(L, AppendChunk, &stripped), 0);
    lua_pop(L, 1);
    EXPECT_EQ(RunNumber(stripped), expected);
}

TEST_F(LuaChunkTest, StringDumpGivesTheBytesOfLuaDump) {
    const char* source = "return function(x) return x * 2, L\"w\" end";
    std::string viaApi = Dump(source);
    ASSERT_EQ(luaL_loadstring(L, source), 0);
    lua_getglobal(L, "string");
    lua_getfield(L, -1, "dump");
    // The stack holds the function, the string table and dump, so -3 is the function to pass.
    lua_pushvalue(L, -3);
    ASSERT_EQ(lua_pcall(L, 1, 1, 0), 0) << lua_tostring(L, -1);
    size_t size = 0;
    // The length must be asked for, because a chunk contains zero bytes.
    const char* bytes = lua_tolstring(L, -1, &size);
    EXPECT_EQ(std::string(bytes, size), viaApi);
}

TEST_F(LuaChunkTest, BigEndianChunksLoadWithTheirUnitsTurned) {
    // The escape takes four hex digits and no more: the b after 263A is a hex digit too, yet must
    // come out as a unit of its own.
    std::string chunk = Dump("local w = L\"\\x263Ab\" return w, 258 | 0, string.len(tostring(w))");
    ChunkWalker walker(chunk);
    ASSERT_TRUE(walker.Walk());
    std::string big = walker.Swapped();
    // Makes sure that the load below really meets turned bytes.
    ASSERT_NE(big, chunk);
    ASSERT_EQ(luaL_loadbuffer(L, big.data(), big.size(), "big"), 0) << lua_tostring(L, -1);
    ASSERT_EQ(lua_pcall(L, 0, 3, 0), 0) << lua_tostring(L, -1);
    const lua_WChar* units = lua_towstring(L, -3);
    ASSERT_NE(units, nullptr);
    // Without turning each unit, the loader would see 0x3A26 here.
    EXPECT_EQ(units[0], 0x263A);
    EXPECT_EQ(units[1], 'b');
    EXPECT_EQ(lua_tonumber(L, -2), 258);
    EXPECT_EQ(lua_tonumber(L, -1), 2);
}

// The chunk with `length' bytes at `offset' replaced.
std::string Changed(std::string chunk, size_t offset, const std::string& bytes, size_t length) {
    // The chunk is a copy, so the original stays intact for the next case. The new bytes may be
    // longer than the ones replaced, and the rest then moves back.
    return chunk.replace(offset, length, bytes);
}

TEST_F(LuaChunkTest, ChunksThatDoNotFitAreRefusedWithTheirReason) {
    const std::string good = Dump("return 1");
    // The unchanged chunk must load, or the refusals below would prove nothing.
    ASSERT_EQ(LoadError(good), "");
    // one constant, the number 1; then no functions and three instructions
    const size_t constants = good.find(std::string("\x01\0\0\0\x03\0\0\0\0\0\0\xf0\x3f\0\0\0\0\x03", 18));
    // This offset is that of the constant count: the type byte lies 4 bytes after it, and the
    // count of upvalue names 4 bytes before it.
    ASSERT_NE(constants, std::string::npos);
    // The instructions end the chunk: 4 bytes of count and three words of 4. The first word starts
    // at code + 4, with its opcode in the low byte and register A in the byte at + 3.
    const size_t code = good.size() - 16;  // the count, then LOADK, RETURN, RETURN
    struct Case {
        const char* name;
        std::string chunk;
        const char* message;
    };
    // Apart from the stock 5.1 header, each case alters or cuts the good chunk in one place, so
    // the message can be tied to that place. The two code counts differ in sign: 0x7fffffff is
    // huge but positive and runs out of data, while 0xffffffff reads as -1 and is rejected as bad
    // code.
    const Case cases[] = {
        {"signature", Changed(good, 3, "x", 1), "bad signature in chunk"},
        {"newer version", Changed(good, 4, "\x51", 1), "chunk too new: read version 5.1; expected at most 5.0"},
        {"older version", Changed(good, 4, "\x40", 1), "chunk too old: read version 4.0; expected at least 5.0"},
        {"a stock 5.1 chunk", std::string("\x1bLua\x51\0\x01\x04\x08\x04\x08\0", 12),
         "chunk too new: read version 5.1; expected at most 5.0"},
        {"int size", Changed(good, 6, "\x08", 1), "virtual machine mismatch in chunk: size of int is 4 but read 8"},
        {"size_t of 64-bit hosts", Changed(good, 7, "\x08", 1),
         "virtual machine mismatch in chunk: size of size_t is 4 but read 8"},
        {"opcode bits", Changed(good, 9, "\x07", 1), "virtual machine mismatch in chunk: size of OP is 6 but read 7"},
        {"field A", Changed(good, 10, "\x09", 1), "virtual machine mismatch in chunk: size of A is 8 but read 9"},
        {"number size", Changed(good, 13, "\x04", 1),
         "virtual machine mismatch in chunk: size of number is 8 but read 4"},
        {"number format", Changed(good, 14, std::string(8, '\0'), 8), "unknown number format in chunk"},
        {"not a number", Changed(good, 14, std::string("\0\0\0\0\0\0\xf8\x7f", 8), 8),
         "unknown number format in chunk"},
        {"cut in the header", good.substr(0, 10), "unexpected end of file in chunk"},
        {"cut in the code", good.substr(0, good.size() - 2), "unexpected end of file in chunk"},
        {"constant type", Changed(good, constants + 4, "\x05", 1), "bad constant type (5) in chunk"},
        {"boolean constant", Changed(good, constants + 4, "\x01", 1), "bad constant type (1) in chunk"},
        {"huge string count", Changed(good, constants + 4, std::string("\x04\xff\xff\xff\xff", 5), 1),
         "unexpected end of file in chunk"},
        {"huge code count", Changed(good, code, "\xff\xff\xff\x7f", 4),
         "unexpected end of file in chunk"},
        {"negative count", Changed(good, code, "\xff\xff\xff\xff", 4), "bad code in chunk"},
        {"register out of range", Changed(good, code + 4 + 3, "\x7f", 1), "bad code in chunk"},
        {"unknown opcode", Changed(good, code + 4, "\x3f", 1), "bad code in chunk"},
        {"upvalue names", Changed(good, constants - 4, "\x02", 1),
         "bad nupvalues in chunk: read 2; expected 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadError(c.chunk), c.message) << c.name;
}

TEST_F(LuaChunkTest, ChunkNamesFollowTheLoader) {
    // Twelve bytes end inside the header, so loading fails under any name.
    std::string chunk = Dump("return 1").substr(0, 12);
    EXPECT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "=init"), LUA_ERRSYNTAX);
    EXPECT_STREQ(lua_tostring(L, -1), "unexpected end of file in init");
    lua_pop(L, 1);
    lua_getglobal(L, "loadstring");
    lua_pushlstring(L, chunk.data(), chunk.size());
    // loadstring reports a failure as nil and a message instead of raising an error, so the call
    // itself succeeds with two results.
    ASSERT_EQ(lua_pcall(L, 1, 2, 0), 0);
    // Called without a name, loadstring takes the chunk itself as its name; binary data is unfit
    // to print, so a fixed phrase stands in for it.
    EXPECT_STREQ(lua_tostring(L, -1), "unexpected end of file in binary string");
}

TEST_F(LuaChunkTest, WideConstantWithoutUnitsIsTheEmptyWideString) {
    std::string chunk = Dump("return L\"\"");
    // As written by the dump, an empty wide string has a count of 1 and only its zero unit: 1 + 4
    // + 2 = 7 bytes.
    const std::string empty("\x09\x01\0\0\0\0\0", 7);
    size_t at = chunk.find(empty);
    ASSERT_NE(at, std::string::npos);
    // Sets the count to 0 and drops the unit. The format stores no overall length, so nothing else
    // has to be adjusted for the two lost bytes.
    chunk.replace(at, empty.size(), std::string("\x09\0\0\0\0", 5));
    ASSERT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "chunk"), 0) << lua_tostring(L, -1);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    // A count of zero must still give a wide string, not nil or a narrow one.
    EXPECT_EQ(lua_type(L, -1), LUA_TWSTRING);
    EXPECT_EQ(lua_objlen(L, -1), 0u);
}

}  // namespace

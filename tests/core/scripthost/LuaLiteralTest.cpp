// String literals that native code writes into script text read back in the
// script as the very bytes they came from: quotes, backslashes, line breaks,
// every other control byte (also one followed by a digit) and bytes above
// 127.
#include "ScriptFixture.h"

#include "core/scripthost/LuaLiteral.h"

#include <string>

namespace {

class LuaLiteralTest : public ScriptTest {};

TEST_F(LuaLiteralTest, EveryTextReadsBackAsItsOwnBytes)
{
    std::string everyByte;
    for (int c = 1; c < 256; ++c)
        everyByte += char(c);
    const std::string texts[] = {
        "", "O'Brien", "back\\slash", "ends\\", "''", "two\nlines", "cr\rlf", "a\n1", "\t9\x01" "2",
        "]]'\"}) DisplayDialog{'x'} --", "Dvo\xC5\x99\xC3\xA1k", everyByte,
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(::testing::PrintToString(text));
        const TString literal = LuaQuoted(TString(text.data(), unsigned(text.size())));
        Run("gText = " + std::string(literal.CStr(), size_t(literal.Length())));
        EXPECT_EQ(Global("string.len( gText )"), std::to_string(text.size()));
        ASSERT_EQ(luaL_loadstring(L, "return gText"), 0);
        ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
        size_t size = 0;
        const char* read = lua_tolstring(L, -1, &size);
        EXPECT_EQ(std::string(read, size), text);
        lua_pop(L, 1);
        // One line of script text, whatever the text held.
        EXPECT_EQ(std::string(literal.CStr(), size_t(literal.Length())).find_first_of("\r\n"), std::string::npos);
    }
}

}  // namespace

-- The library additions: string.format conversions, lualex, towstring and the
-- wide-aware base functions.
dofile(string.gsub(arg[0], "[^/]*$", "") .. "harness.lua")

expect {
  {"%B", function() return string.format("%B %B %5B", true, nil, false) end, "true false false"},
  {"%bd", function() return bytes(string.format("%bd", 258)) end, "2,1,0,0"},
  {"%bw", function() return bytes(string.format("%bw", -1)) end, "255,255"},
  {"%bb", function() return string.format("%bb", 65) end, "A"},
  {"%bF", function() return bytes(string.format("%bF", 1)) end, "0,0,0,0,0,0,240,63"},
  {"%bf", function() return bytes(string.format("%bf", 1)) end, "0,0,128,63"},
  {"%b with another letter", function() return string.format("<%bz>", 1) end, "<>"},
  {"%Q of a wide string", function() return string.format("%Q", L"\233") end, 'L"\\x00e9"'},
  {"%Q of a narrow string", function() return string.format("%Q", "\233") end, '"\\xe9"'},
  {"%Q escapes", function() return string.format("%Q", "a\"b\\\n\t") end, '"a\\"b\\\\\\n\\t"'},
  {"%Q reads back", function()
     local s = "\0\1\233\255a\"\\x"
     local w = L"\x263A\0\233z"
     return loadstring("return " .. string.format("%Q", s))() == s,
            loadstring("return " .. string.format("%Q", w))() == w
   end, true, true},
  {"%q keeps carriage returns", function() return string.format("%q", "\r") end, '"\r"'},
  {"lualex \\x", function() return string.lualex("\\x41B", 0) end, "AB"},
  {"lualex decimal", function() return string.lualex("\\65B", 0) end, "AB"},
  {"lualex wraps", function() return string.byte(string.lualex("\\999", 0)) end, 231},
  {"lualex letters", function() return string.lualex("\\n\\t\\q\\\\", 0) end, "\n\tq\\"},
  {"lualex ending backslash", function() return string.lualex("a\\", 0) end, "a\0"},
  {"lualex wide", function() return bytes(string.lualex("A\\x263a", 1)) end, "65,0,58,38"},
  {"towstring of a number", function() return towstring(12) == L"12" end, true},
  {"towstring of bytes", function() return towstring("\233") == L"\233" end, true},
  {"towstring of nil", function() return towstring(nil) == L"nil" end, true},
  {"towstring of a table", function()
     local t = {}
     return towstring(t) == towstring(tostring(t))
   end, true},
  {"tostring of a wide string", function() return tostring(L"\x263A") end, ":"},
  {"tostring of an empty wide string", function() return tostring(L"") end, ""},
  {"tonumber base 16 of a wide string", function() return tonumber(L"ff", 16) end, 255},
  {"tonumber of 100 wide digits", function() return tonumber(towstring(string.rep("1", 100)), 16) end, nil},
}

raises {
  {"%B of a number", function() return string.format("%B", 1) end, "boolean expected, got number"},
  {"lualex needs a mode", function() return string.lualex("x") end, "number expected, got no value"},
  {"towstring of a boolean", function() return towstring(true) end, "value expected"},
  {"towstring of nothing", function() return towstring() end, "value expected"},
  {"format of a wide %s", function() return string.format("%s", L"x") end, "string expected, got wstring"},
  {"print with a bad tostring", function()
     local old = tostring
     tostring = function() return {} end
     local ok, message = pcall(print, 1)
     tostring = old
     error(message, 0)
   end, "`tostring' must return a string to `print'"},
}

done()

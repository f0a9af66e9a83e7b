-- string.pack and string.unpack.
dofile(string.gsub(arg[0], "[^/]*$", "") .. "harness.lua")

expect {
  {"i little-endian", function() return bytes(string.pack("i", 1)) end, "1,0,0,0"},
  {"i big-endian", function() return bytes(string.pack(">i", 1)) end, "0,0,0,1"},
  {"H round trip", function() return string.unpack(string.pack("H", 65535), "H") end, 3, 65535},
  {"H read as h", function() return string.unpack(string.pack("H", 65535), "h") end, 3, -1},
  {"b wraps", function() return bytes(string.pack("b", 300)) end, "44"},
  {"c of -1", function() return bytes(string.pack("c", -1)) end, "255"},
  {"b and c read", function()
     local _, b = string.unpack("\255", "b")
     local _, c = string.unpack("\255", "c")
     return b, c
   end, 255, -1},
  {"b out of 32-bit range", function() return bytes(string.pack("b", 2^40)) end, "0"},
  {"z", function() return bytes(string.pack("z", "ab")) end, "97,98,0"},
  {"wz", function() return bytes(string.pack("wz", L"ab")) end, "97,0,98,0,0,0"},
  {"P", function() return bytes(string.pack("P", "abc")) end, "3,0,97,98,99"},
  {">wP", function() return bytes(string.pack(">wP", L"\x41")) end, "0,1,0,65"},
  {"A2 packs two strings", function() return string.pack("A2", "ab", "cd") end, "abcd"},
  {"A2 reads one string", function() return string.unpack("abcd", "A2") end, 3, "ab"},
  {"field padded", function() return string.pack("@8:32A@", "abc") end, "abc     "},
  {"field not cut", function() return string.pack("@8:32A@", "abcdefghij") end, "abcdefghij"},
  {"two fields", function() return bytes(string.pack("@2b@@3:7b@", 1, 2)) end, "1,0,2,7,7"},
  {"i2 takes two numbers", function() return bytes(string.pack("i2", 1, 2)) end, "1,0,0,0,2,0,0,0"},
  {"short data", function() return string.unpack("abc", "i") end, 1},
  {"b b b b on three bytes", function() return string.unpack("abc", "b b b b") end, 4, 97, 98, 99},
  {"z stops at the terminator", function() return string.unpack("abc\0de", "z") end, 5, "abc"},
  {"z to the end", function() return string.unpack("abc", "z") end, 4, "abc"},
  {"wide strings read back", function()
     local data = string.pack("wa>wpwz", L"\x263A", L"xy", L"z")
     local pos, a, p, z = string.unpack(data, "wa>wpwz")
     return pos, a == L"\x263A", p == L"xy", z == L"z"
   end, 16, true, true, true},
  {"booleans", function() return string.unpack(string.pack("BB", true, false), "BB") end, 3, true, false},
  {"floats", function() return string.unpack(string.pack("fd", 0.5, 1/3), "fd") end, 13, 0.5, 1/3},
  {"start position", function() return string.unpack("\1\2\3", "b", 3) end, 4, 3},
  {"start before 1", function() return string.unpack("\1\2", "b", -5) end, 2, 1},
  {"empty format", function() return string.pack("") end, ""},
  {"byte order in the middle", function() return bytes(string.pack("h>h<h", 1, 1, 1)) end, "1,0,0,1,1,0"},
  {"number as wide string", function() return bytes(string.pack("wA", 12)) end, "49,0,50,0"},
  {"prefix longer than the data", function() return string.unpack("\9ab", "p") end, 1},
}

raises {
  {"bad code in pack", function() return string.pack("Q", 1) end, "bad code `Q'"},
  {"bad code in unpack", function() return string.unpack("x", "Q") end, "bad code `Q'"},
  {"@ in unpack", function() return string.unpack("x", "@") end, "bad code `@'"},
  {"B needs a boolean", function() return string.pack("B", 1) end, "expected a boolean"},
  {"number expected", function() return string.pack("i", "x") end, "number expected, got string"},
  {"wstring expected", function() return string.pack("wz", {}) end, "wstring expected, got table"},
  {"string expected", function() return string.pack("z", L"x") end, "string expected, got wstring"},
  {"missing value", function() return string.pack("ii", 1) end, "number expected, got no value"},
  {"p prefix too small", function() return string.pack("p", string.rep("x", 256)) end, "string too long"},
}

done()

-- The virtual machine: bitwise instructions and wide concatenation.
dofile(string.gsub(arg[0], "[^/]*$", "") .. "harness.lua")

expect {
  {"and", function() return 5 & 3 end, 1},
  {"or", function() return 5 | 3 end, 7},
  {"shift to the top bit", function() return 1 << 31 end, 2147483648},
  {"shift count wraps", function() return 1 << 32, 1 << -1 end, 1, 2147483648},
  {"right shift fills zeros", function() return -1 >> 28 end, 15},
  {"negative numbers wrap", function() return -1 & 255 end, 255},
  {"truncation toward zero", function() return 2.9 & 3, -2.5 | 0 end, 2, 4294967294},
  {"modulo 2^32", function() return (2^32 + 5) & 7 end, 5},
  {"out of 64-bit range", function() return 2^70 | 0, (0/0) | 0 end, 0, 0},
  {"constant operands", "return 0xf0 | 0x0f, 0xff & 0x0f", 255, 15},
  {"wide and number", function() return L"ab" .. 1.5 == L"ab1.5", 2 .. L"x" == L"2x" end, true, true},
  {"number format", function() return 1/3 .. L"" == towstring(1/3) end, true},
  {"numbers stay narrow", function() return type(1 .. 2) end, "string"},
  {"number and empty wide", function() return 3 .. L"" == L"3" end, true},
  {"long wide concatenation", function()
     local w = L""
     for i = 1, 10 do w = w .. L"ab" .. i end
     return type(w), string.len(tostring(w))
   end, "wstring", 31},
  {"wide concatenation metamethod", function()
     local t = setmetatable({}, {__concat = function(a, b) return L"m" end})
     return t .. L"x" == L"m"
   end, true},
}

raises {
  {"wide then narrow", function() local w, s = L"a", "b" return w .. s end, "attempt to concatenate local `w' (a wstring value)"},
  {"narrow then wide", function() local w, s = L"a", "b" return s .. w end, "attempt to concatenate local `w' (a wstring value)"},
  {"wide with a table", function() return L"a" .. {} end, "attempt to concatenate a table value"},
  {"a string's metamethod is its shared table", function()
     local t = setmetatable({}, {__concat = function(a, b) return L"m" end})
     return L"x" .. t
   end, "attempt to concatenate local `t' (a table value)"},
}

done()

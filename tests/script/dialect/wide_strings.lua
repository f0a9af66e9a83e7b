-- Wide strings: a value type of its own, interned, converting to numbers.
dofile(string.gsub(arg[0], "[^/]*$", "") .. "harness.lua")

expect {
  {"type name", function() return type(L"abc") end, "wstring"},
  {"empty wide literal", function() return type(L""), L"" == "" end, "wstring", false},
  {"wide and narrow differ", function() return L"abc" == "abc" end, false},
  {"same text is the same value", function() return L"abc" == L"abc", rawequal(L"x", L"x") end, true, true},
  {"separate table keys", function()
     local t = {}
     t[L"k"] = 1
     t["k"] = 2
     return t[L"k"], t.k
   end, 1, 2},
  {"wide key after growth", function()
     local t = {}
     for i = 1, 100 do t[towstring(i)] = i end
     return t[L"57"], t["57"]
   end, 57, nil},
  {"arithmetic converts", function() return L"10" + 1 end, 11},
  {"hexadecimal", function() return L"0x10" + 0, L"0X1f" + 0 end, 16, 31},
  {"hexadecimal fraction and exponent", function() return L"0x1.8p1" + 0 end, 3},
  {"decimal exponent", function() return L"1e5" + 0, L"-2.5e-1" * 1 end, 100000, -0.25},
  {"trailing space", function() return L"12 " + 0 end, 12},
  {"exact decimal", function() return L"0.3" + 0 == 0.3 end, true},
  {"tonumber", function() return tonumber(L"0x10"), tonumber(L"1x") end, 16, nil},
  {"as for limits", function()
     local n = 0
     for i = L"1", L"3" do n = n + i end
     return n
   end, 6},
  {"wide error values pass unchanged", function()
     local ok, e = pcall(error, L"wide")
     local wrapped = coroutine.wrap(function() error(L"inner") end)
     local ok2, e2 = pcall(wrapped)
     return e == L"wide", e2 == L"inner", debug.traceback(L"x") == L"x"
   end, true, true, true},
  {"weak tables keep wide strings", function()
     local t = setmetatable({}, {__mode = "kv"})
     t[L"key"] = L"value"
     collectgarbage()
     return t[L"key"]
   end, L"value"},
}

raises {
  {"exponent without fraction point", function() return L"0x1p4" + 0 end, "arithmetic"},
  {"no signed hexadecimal", function() return L"-0x10" + 0 end, "arithmetic"},
  {"no leading space", function() return L" 12" + 0 end, "arithmetic"},
  {"no digits", function() return L"." + 0 end, "arithmetic"},
  {"order of wide strings", function() return L"a" < L"b" end, "attempt to compare two wstring values"},
  {"mixed order", function() return L"a" < 1 end, "attempt to compare wstring with number"},
  {"length of string functions", function() return string.len(L"a") end, "string expected, got wstring"},
}

done()

-- Where the 5.1 base differs from Lua 5.0.2 in a way scripts see, scripts see 5.0.2.
dofile(string.gsub(arg[0], "[^/]*$", "") .. "harness.lua")

local here = string.gsub(arg[0], "[^/]*$", "")

expect {
  {"version", function() return _VERSION end, "Lua 5.0.2"},
  {"for over a table", function()
     local sum = 0
     for k, v in {10, 20, x = 5} do sum = sum + v end
     return sum
   end, 35},
  {"getn from n", function() return table.getn({n = 5}), table.getn({n = 2.7, 1, 2, 3}) end, 5, 2},
  {"getn counts up to the first nil", function()
     return table.getn({1, nil, 3}), table.getn({[10] = 1}), table.getn({})
   end, 1, 0, 0},
  {"getn reads a numeric string n", function() return table.getn({n = "3"}), table.getn({n = "x", 1}) end, 3, 1},
  {"appending at getn + 1", function()
     local t = {}
     for i = 1, 100 do t[table.getn(t) + 1] = i end
     t[50] = nil
     local before = table.getn(t)
     t[table.getn(t) + 1] = "x"
     return before, table.getn(t), t[50], t[100]
   end, 49, 100, "x", 100},
  {"insert after a hole", function()
     local t = {1, nil, 3}
     table.insert(t, "b")
     return table.getn(t), t[2], t[3]
   end, 2, "b", 3},
  {"getn of a table of negative keys", function() return table.getn({[-5] = 1}) end, 0},
  {"insert updates n", function()
     local t = {n = 0}
     table.insert(t, "a")
     table.insert(t, 1, "b")
     return t.n, t[1], t[2]
   end, 2, "b", "a"},
  {"remove updates n", function()
     local t = {n = 3, 1, 2, 3}
     return table.remove(t), t.n
   end, 3, 2},
  {"setn without n", function()
     local t = {1, 2, 3}
     table.setn(t, 7)
     return table.getn(t), t.n
   end, 7, nil},
  {"remove out of range keeps the table", function()
     local t = {1, 2, 3}
     local past, before = table.remove(t, 10), table.remove(t, 0)
     return t[1], t[3], table.getn(t), past, before
   end, 1, 3, 3, nil, nil},
  {"insert ignores extra arguments", function()
     local t = {}
     table.insert(t, 1, "a", "b")
     return t[1], t[2]
   end, "a", nil},
  {"unpack uses n", function() return unpack({n = 2, 5, 6, 7}) end, 5, 6},
  {"concat with 0 as end", function() return table.concat({1, 2, 3}, "-", 2, 0) end, "2-3"},
  {"no maxn", function() return table.maxn end, nil},
  {"gcinfo", function()
     local count, threshold = gcinfo()
     return type(count), type(threshold)
   end, "number", "number"},
  {"collectgarbage(limit)", function()
     collectgarbage(1000000)
     local _, threshold = gcinfo()
     collectgarbage()
     local count, after = gcinfo()
     return threshold, after >= count
   end, 1000000, true},
  {"_LOADED and LUA_PATH", function()
     LUA_PATH = here .. "?.lua"
     local name = "require_fixture"
     local first = require(name)
     local second = require(name)
     return first, second, _LOADED[name], REQUIRED_AS
   end, "loaded", "loaded", "loaded", "require_fixture"},
  {"require restores _REQUIREDNAME", function() return _REQUIREDNAME end, nil},
  {"string library", function()
     return string.gfind ~= nil, string.match, string.gmatch, string.reverse
   end, true, nil, nil, nil},
  {"byte gives one value", function() return string.byte("abc", 2, 3) end, 98},
  {"byte outside gives nothing", function() return string.byte("abc", 5) end},
  {"gsub function result nil removes", function() return string.gsub("hello", "l", function() end) end, "heo", 2},
  {"gsub %1", function() return string.gsub("abc", "(b)", "[%1]") end, "a[b]c", 1},
  {"gfind", function()
     local s = ""
     for w in string.gfind("one two", "%a+") do s = s .. w .. "." end
     return s
   end, "one.two."},
  {"decimal strings only", function()
     return tonumber("0x10"), tonumber("inf"), tonumber("nan"), tonumber(" 10 "), tonumber("1e")
   end, nil, nil, nil, 10, nil},
  {"tonumber base 16 is 32-bit", function()
     return tonumber("ffffffff", 16), tonumber("1ffffffff", 16), tonumber("-1", 16), tonumber("0x1f", 16)
   end, 4294967295, 4294967295, 4294967295, 31},
  {"tonumber base 2 and 36", function() return tonumber("101", 2), tonumber("z", 36), tonumber("2", 2) end, 5, 35, nil},
  {"assert returns its value", function() return assert(1, 2) end, 1},
  {"no select or load", function() return select, load end, nil, nil},
  {"coroutine status of a resumer", function()
     local outer
     outer = coroutine.create(function()
       local inner = coroutine.create(function() return coroutine.status(outer) end)
       return select == nil and ({coroutine.resume(inner)})[2]
     end)
     return ({coroutine.resume(outer)})[2]
   end, "suspended"},
  {"no coroutine.running", function() return coroutine.running end, nil},
  {"math library", function() return math.mod(7, 3), math.huge, math.fmod, math.cosh end, 1, nil, nil, nil},
  {"no package library", function() return package, module end, nil, nil},
}

raises {
  {"collectgarbage takes numbers", function() collectgarbage("count") end, "number expected, got string"},
  {"missing package", function()
     LUA_PATH = here .. "?.none"
     require("nothing")
   end, "could not load package `nothing' from path `"},
  {"gsub %0", function() return string.gsub("abc", "b", "%0") end, "invalid capture index"},
  {"gsub %1 without captures", function() return string.gsub("abc", "b", "%1") end, "invalid capture index"},
  {"gsub with a table", function() return string.gsub("abc", "b", {}) end, "string or function expected"},
  {"format option", function() return string.format("%y", 1) end, "invalid option to `format'"},
  {"format d$", function() return string.format("%1$d", 1) end, "obsolete option (d$) to `format'"},
  {"concat non-strings", function() return table.concat({{}}) end, "table contains non-strings"},
  {"resume a dead coroutine", function()
     local co = coroutine.create(function() end)
     coroutine.resume(co)
     local _, message = coroutine.resume(co)
     error(message)
   end, "cannot resume dead coroutine"},
  {"resume the running coroutine", function()
     local co
     co = coroutine.create(function() return coroutine.resume(co) end)
     local _, _, message = coroutine.resume(co)
     error(message)
   end, "cannot resume non-suspended coroutine"},
}

done()

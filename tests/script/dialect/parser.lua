-- The parser: bitwise operator priorities, break and continue with loop counts,
-- table-constructor size hints, the 5.0 grammar.
dofile(string.gsub(arg[0], "[^/]*$", "") .. "harness.lua")

-- n nested `while true do' loops around the body
local function nested(n, body)
  return string.rep("while true do ", n) .. body .. string.rep(" end", n)
end

expect {
  {"& binds tighter than +", "return 1 + 2 & 3", 3},
  {"& binds tighter than *", "return 2 * 3 & 1", 2},
  {"<< binds tighter than +", "return 1 << 2 + 1", 5},
  {"left association", "return 1 | 2 & 3", 3},
  {"^ binds tighter than &", "return 2 ^ 3 & 1", 0},
  {"comparison after &", "local x, y, z = 6, 3, 2 return x & y == z", true},
  {"unary minus first", "return -1 & 255", 255},
  {"continue 2", function()
     local s = ""
     for i = 1, 3 do
       for j = 1, 3 do
         if j == 2 then continue 2 end
         s = s .. i .. j .. " "
       end
     end
     return s
   end, "11 21 31 "},
  {"break 2", function()
     local s = ""
     for i = 1, 3 do
       for j = 1, 3 do
         if j == 2 then break 2 end
         s = s .. i .. j
       end
     end
     return s
   end, "11"},
  {"continue in while tests again", function()
     local i, s = 0, ""
     while i < 5 do
       i = i + 1
       if i == 3 then continue end
       s = s .. i
     end
     return s
   end, "1245"},
  {"continue in repeat tests until", function()
     local i, s = 0, ""
     repeat
       i = i + 1
       if i == 3 then continue end
       s = s .. i
     until i >= 5
     return s
   end, "1245"},
  {"continue in generic for", function()
     local n = 0
     for _, v in ipairs({1, 2, 3, 4}) do
       if v == 2 then continue end
       n = n + v
     end
     return n
   end, 8},
  {"continue 2 crossing a generic for", function()
     local n = 0
     for i = 1, 2 do
       for _, v in ipairs({1, 2}) do
         n = n + 1
         continue 2
       end
       n = n + 100
     end
     return n
   end, 2},
  {"continue closes captured locals", function()
     local fs = {}
     for i = 1, 3 do
       local j = i
       fs[i] = function() return j end
       continue
     end
     return fs[1](), fs[2](), fs[3]()
   end, 1, 2, 3},
  {"break 2 closes captured locals", function()
     local f
     while true do
       local x = 1
       while true do
         local y = 2
         f = function() return x + y end
         break 2
       end
     end
     return f()
   end, 3},
  {"break 100 in 100 loops", function()
     return (loadstring(nested(100, "break 100"))) ~= nil
   end, true},
  {"repeat condition outside the body", function()
     local x = 5
     local n = 0
     repeat local x = 1 n = n + 1 until x == 5
     return n
   end, 1},
  {"hash hint", "local t = { & 10 } return next(t)", nil},
  {"array hint with items", "local t = { & 0 & 100; 1, 2 } return t[1], t[2], t[3]", 1, 2, nil},
  {"hints without separator", "local t = { & 4 x = 1, 2 } return t.x, t[1]", 1, 2},
  {"semicolon before items", "local t = { ; 1, 2; } return t[2]", 2},
  {"vararg arg table", function()
     local function f(...) return arg.n, arg[2] end
     return f(1, nil, 3)
   end, 3, nil},
  {"one constant for a repeated wide literal", function()
     local function f() return L"same", L"same" end
     local a, b = f()
     return a == b
   end, true},
}

raises {
  {"break 0", "while true do break 0 end", "loop block number out of range"},
  {"break 101", "while true do break 101 end", "loop block number out of range"},
  {"break 1.5", "while true do break 1.5 end", "loop block number must be integer"},
  {"break 2 in one loop", "while true do break 2 end", "no loop to break"},
  {"break outside loops", "break", "no loop to break"},
  {"continue outside loops", "continue", "no loop to continue"},
  {"statement after continue", "while true do continue x = 1 end", "`end' expected"},
  {"comma after hints", "local t = { & 0 & 100, 1 }", "unexpected symbol near `,'"},
  {"name after &", "local t = {\n & x }", "size expected following & (line 2)"},
  {"no length operator", "return #{}", "unexpected symbol near `#'"},
  {"no modulo operator", "return 5 % 2", "near `%'"},
  {"no vararg expression", "local function f(...) return ... end", "unexpected symbol near `...'"},
  {"bitwise on a numeric string", function() return "5" & 1 end, "attempt to perform arithmetic on a string value"},
  {"bitwise on nil", function() return nil | 1 end, "attempt to perform arithmetic on a nil value"},
  {"bitwise ignores metatables", function()
     local t = setmetatable({}, {__add = function() return 1 end})
     return t & 1
   end, "attempt to perform arithmetic on local `t' (a table value)"},
  {"limit of upvalues", function()
     local names = {}
     for i = 1, 33 do names[i] = "v" .. i end
     local source = "local " .. table.concat(names, ",") ..
                    " return function() return " .. table.concat(names, "+") .. " end"
     assert(loadstring(source))
   end, "too many upvalues (limit=32)"},
}

-- the 5.0 code shapes: conditions jump on and/or, a `while' tests after its
-- body, a numeric `for' counts in its own variable, lists are stored in runs
local function cases(f)
  local s = ""
  for _, v in ipairs({{false, false}, {false, 1}, {1, false}, {1, 1}}) do
    s = s .. f(v[1], v[2])
  end
  return s
end

expect {
  {"if with or", function() return cases(function(a, b) if a or b then return "t" end return "f" end) end, "fttt"},
  {"if with and", function() return cases(function(a, b) if a and b then return "t" end return "f" end) end, "ffft"},
  {"if with not and or", function()
     return cases(function(a, b) if not a or b then return "t" end return "f" end)
   end, "ttft"},
  {"elseif with or", function()
     return cases(function(a, b) if a and b then return "1" elseif a or b then return "2" else return "3" end end)
   end, "3221"},
  {"while with and", function()
     local i, n = 0, 0
     while i < 10 and n < 3 do i = i + 1 n = n + 1 end
     return i, n
   end, 3, 3},
  {"while with or", function()
     local i = 0
     while i < 2 or i == 5 do i = i + 1 end
     return i
   end, 2},
  {"while false never runs", function() local n = 0 while false do n = 1 end return n end, 0},
  {"while with a constant", function() local n = 0 while 1 do n = n + 1 if n == 3 then break end end return n end, 3},
  {"repeat with or", function()
     local i = 0
     repeat i = i + 1 until i > 5 or i == 3
     return i
   end, 3},
  {"for counts in its variable", function()
     local s = ""
     for i = 1, 10 do s = s .. i i = i + 2 end
     return s
   end, "14710"},
  {"closures share the for variable", function()
     local fs = {}
     for i = 1, 3 do fs[i] = function() return i end end
     return fs[1](), fs[3]()
   end, 3, 3},
  {"for over numeric strings", function()
     local s = ""
     for i = "1", "3", "1" do s = s .. i .. type(i) end
     return s
   end, "1number2number3number"},
  {"for step down and fractions", function()
     local s = ""
     for i = 2, 1, -0.5 do s = s .. i .. "," end
     return s
   end, "2,1.5,1,"},
  {"generic for with five variables", function()
     local function gen(n, c) if c < n then return c + 1, c + 2, c + 3, c + 4, c + 5 end end
     local s = 0
     for a, b, c, d, e in gen, 2, 0 do s = s + a + b + c + d + e end
     return s
   end, 35},
  {"generic for drops extra expressions", function()
     local s = 0
     for k, v in next, {5, 6}, nil, 99 do s = s + v end
     return s
   end, 11},
  {"long lists are stored in runs", function()
     local t = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46,
                47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68}
     return table.getn(t), t[32], t[33], t[65], t[68]
   end, 68, 32, 33, 65, 68},
  {"a list ending in a call takes all its results", function()
     local function three() return "a", "b", "c" end
     local t = {three(), three()}
     return table.getn(t), t[1], t[4]
   end, 4, "a", "c"},
}

raises {
  {"for limit must be a number", function() for i = 1, {} do end end, "`for' limit must be a number"},
  {"for variable must stay a number", function() for i = 1, 2 do i = "x" end end,
   "`for' initial value must be a number"},
}

done()

-- Shared tables of the types and the default metatable.
dofile(string.gsub(arg[0], "[^/]*$", "") .. "harness.lua")

expect {
  {"string methods", function() return ("abc"):upper(), ("abc"):len() end, "ABC", 3},
  {"number fields", function() return (5).x end, nil},
  {"stores are shared by the type", function()
     local n = 5
     n.shared = 1
     local v = (7).shared
     n.shared = nil
     return v
   end, 1},
  {"booleans", function() return (true).x end, nil},
  {"default metatable", function()
     local mt = getmetatable({})
     return type(mt), next(mt), getmetatable({}) == mt
   end, "table", nil, true},
  {"string library as metatable", function() return getmetatable("x") == string end, true},
  {"metamethod of the left operand", function()
     local t = setmetatable({}, {__add = function() return 42 end, __mul = function() return 7 end})
     return t + 1, t * 2
   end, 42, 7},
  {"functions have a shared table", function() return type(getmetatable(print)) end, "table"},
  {"userdata start with the shared table", function()
     return getmetatable(newproxy()) == getmetatable(newproxy()), type(getmetatable(newproxy()))
   end, true, "table"},
  {"wide strings have a shared table", function() return type(getmetatable(L"")) end, "table"},
  {"__metatable still protects", function()
     return getmetatable(setmetatable({}, {__metatable = "locked"}))
   end, "locked"},
  {"__fenv shows instead of the environment", function()
     local env = setmetatable({}, {__fenv = "hidden"})
     local f = function() end
     setfenv(f, env)
     return getfenv(f)
   end, "hidden"},
}

raises {
  {"nil has no table", function() return (nil).x end, "attempt to index a nil value"},
  {"right operand's metamethod is not tried", function()
     local t = setmetatable({}, {__add = function() return 42 end})
     return 1 + t
   end, "attempt to perform arithmetic on local `t' (a table value)"},
  {"calling a number", function() return (5)() end, "attempt to call a number value"},
  {"comparing booleans", function() return true < false end, "attempt to compare two boolean values"},
  {"protected environment", function()
     local f = function() end
     setfenv(f, setmetatable({}, {__fenv = 1}))
     setfenv(f, {})
   end, "`setfenv' cannot change a protected environment"},
}

done()

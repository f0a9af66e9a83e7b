-- The dialect tests' harness: every test script is tables of cases.
--   expect{ {name, code, expected...}, ... }  code's results are the expected values
--   raises{ {name, code, text}, ... }         code fails with a message holding text
-- A case's code is a function or source text (compiled with the chunk name "case").
-- done() prints the tally and fails the script when any case failed.

local passed, failed = 0, 0

local function pack(...)
  return arg
end

local function show(v)
  if type(v) == "string" or type(v) == "wstring" then
    return string.format("%Q", v)
  end
  return tostring(v)
end

-- the largest numeric key: a case's expected values may hold nils, which end
-- the count of table.getn
local function last(t)
  local n = 0
  for k in pairs(t) do
    if type(k) == "number" and k > n then n = k end
  end
  return n
end

local function same(a, b)
  return a == b or (type(a) == "number" and type(b) == "number" and a ~= a and b ~= b)
end

local function run(code)
  if type(code) == "function" then
    return pcall(code)
  end
  local chunk, message = loadstring(code, "=case")
  if not chunk then
    return false, message
  end
  return pcall(chunk)
end

local function fail(name, message)
  failed = failed + 1
  print("FAIL " .. name .. ": " .. message)
end

local function check(case)
  local results = pack(run(case[2]))
  if not results[1] then
    return fail(case[1], "error " .. show(results[2]))
  end
  local count = math.max(results.n - 1, last(case) - 2)
  for i = 1, count do
    if not same(results[i + 1], case[i + 2]) then
      return fail(case[1], "result " .. i .. " is " .. show(results[i + 1]) ..
                           ", expected " .. show(case[i + 2]))
    end
  end
  passed = passed + 1
end

function expect(cases)
  for i = 1, table.getn(cases) do
    check(cases[i])
  end
end

function raises(cases)
  for i = 1, table.getn(cases) do
    local case = cases[i]
    local ok, message = run(case[2])
    if ok then
      fail(case[1], "no error, expected " .. show(case[3]))
    elseif not string.find(tostring(message), case[3], 1, true) then
      fail(case[1], "error " .. show(message) .. ", expected " .. show(case[3]))
    else
      passed = passed + 1
    end
  end
end

-- the bytes of a string, as "1,2,3"
function bytes(s)
  local t = {}
  for i = 1, string.len(s) do
    t[i] = string.byte(s, i)
  end
  return table.concat(t, ",")
end

function done()
  print(passed .. " passed, " .. failed .. " failed")
  if failed > 0 then
    error("some cases failed", 0)
  end
end

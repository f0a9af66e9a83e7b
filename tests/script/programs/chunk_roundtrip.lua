-- Run from source and, after `vlua -c', as a compiled chunk: wide constants,
-- bitwise instructions, loop counts and size hints survive compilation.
local w = L"caf\xe9 \x263A"
assert(type(w) == "wstring" and w == L"caf\xe9 \x263A", "wide constant")
assert(string.format("%Q", w) == 'L"caf\\x00e9 \\x263a"', "wide units")
assert((0xf0 | 0x0f) == 255 and (1 << 4) == 16 and (-1 >> 28) == 15, "bitwise")
local s = ""
for i = 1, 3 do
  for j = 1, 3 do
    if j == 2 then continue 2 end
    s = s .. i .. j
  end
end
assert(s == "112131", "continue 2")
local t = { & 4 & 8; 1, 2 }
assert(t[2] == 2 and t[3] == nil, "size hints")
print("chunk ok")

-- dump_matches.lua SOURCE CHUNK: the chunk `vlua -c' wrote from SOURCE holds
-- the bytes string.dump gives for the same script.
local source, chunk = arg[1], arg[2]
local file = assert(io.open(chunk, "rb"))
local written = file:read("*a")
file:close()
local dumped = string.dump(assert(loadfile(source)))
assert(string.sub(written, 1, 5) == "\27LuaP", "a 5.0 header")
assert(dumped == written, "string.dump and vlua -c differ")
print("dump ok")

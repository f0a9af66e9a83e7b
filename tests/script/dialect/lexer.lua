-- The lexer: wide literals, escapes, numerals, control characters, 16-bit source.
dofile(string.gsub(arg[0], "[^/]*$", "") .. "harness.lua")

-- writes bytes to a temporary file and loads it as a script file
local function loadbytes(text)
  local name = os.tmpname()
  local file = io.open(name, "wb")
  file:write(text)
  file:close()
  local chunk, message = loadfile(name)
  os.remove(name)
  return chunk, message
end

-- UTF-16LE bytes of a text of code units
local function utf16(units)
  local out = {}
  for i = 1, table.getn(units) do
    local u = units[i]
    out[i] = string.char(u & 255, u >> 8)
  end
  return table.concat(out)
end

local function units(text)
  local t = {}
  for i = 1, string.len(text) do t[i] = string.byte(text, i) end
  return t
end

expect {
  {"hexadecimal numerals", "return 0xffffffff, 0xff, 0x0, 0xFF", 4294967295, 255, 0, 255},
  {"nine digits are two numerals", function() return (loadstring("return 0x123456789")) end, nil},
  {"capital X is no prefix", function() return (loadstring("return 0X1")) end, nil},
  {"narrow hexadecimal escapes", 'return "\\x41", "\\x4g", "\\xg"', "A", "\4g", "xg"},
  {"wide hexadecimal escapes", 'return L"\\x263A" == towstring(string.char(0x3A)), string.len(tostring(L"\\x263A5"))', false, 2},
  {"wide escape keeps 16 bits", function() return string.format("%Q", L"\x263A5") end, 'L"\\x263a5"'},
  {"decimal escapes", 'return "\\65\\066", L"\\65" == L"A"', "AB", true},
  {"8-bit wide literal", function() return string.format("%Q", L"\233") end, 'L"\\x00e9"'},
  {"L alone is a name", "local L = 1 return L + 1", 2},
  {"L before a quote-less string", "local L = 2 return L..'x'", "2x"},
  {"bytes 128 to 254 are tokens", function() return (loadstring("x = 1 \128")) end, nil},
  {"nested long strings", "return [[a[[b]]c]]", "a[[b]]c"},
  {"nested long comment", "--[[ a [[ b ]] c ]] return 1", 1},
  {"comment of --[=", "--[= x\nreturn 2", 2},
  {"first line skipped", "#!/usr/bin/vlua\nreturn 3", 3},
  {"carriage return is space", "return\r1", 1},
  {"shift tokens", "return 1 << 4, 256 >> 4", 16, 16},
  {"continue is reserved", function() return (loadstring("continue = 1")) end, nil},
  {"16-bit source", function()
     local source = "\255\254" .. utf16(units('return L"')) .. utf16({0x3B1, 0x65E5}) ..
                    utf16(units('", "')) .. utf16({0x3B1}) .. utf16(units('"'))
     local chunk = assert(loadbytes(source))
     local w, s = chunk()
     return string.format("%Q", w), s
   end, 'L"\\x03b1\\x65e5"', "\177"},
  {"8-bit source byte by byte", function()
     local chunk = assert(loadbytes('return "\255\254"'))
     return chunk()
   end, "\255\254"},
  {"odd last byte of 16-bit source", function()
     local chunk = assert(loadbytes("\255\254" .. utf16(units("return 7")) .. "\10"))
     return chunk()
   end, 7},
}

raises {
  {"control character", "x = 1 \1", "invalid control char near `char(1)'"},
  {"delete character", "x = 1 \127", "invalid control char near `char(127)'"},
  {"byte 255", "x = \255", "invalid wide char near `char(255)'"},
  {"wide code outside a string", function()
     return assert(loadbytes("\255\254" .. utf16({0x263A})))
   end, "invalid wide char near `char(9786)'"},
  {"escape too large", 'x = "\\256"', "escape sequence too large"},
  {"wide escape too large", 'x = L"\\300"', "escape sequence too large"},
  {"unfinished wide string", 'x = L"abc\n"', "unfinished string near `\"'"},
  {"unfinished wide string at end", 'x = L"abc', "unfinished string near `<eof>'"},
  {"near text of a wide literal", 'x = L"a" L"b"', "near `*wstring'"},
  {"malformed number", "x = 1e", "malformed number near `1e'"},
  {"ambiguous syntax", "x = 1..2", "ambiguous syntax (decimal point x string concatenation)"},
  {"name after a numeral", "x = 3abc", "`=' expected near `<eof>'"},
  {"quotes in messages", "x = = 1", "unexpected symbol near `='"},
  {"name expected", "local = 1", "<name> expected near `='"},
}

done()

local t = { & 4 & 8; 1, 2, x = L"w\x263A" }
for i = 1, 10 do
  for k, v in t do
    if v == 2 then continue 2 end
    if i > 5 then break 2 end
  end
end
return 0xff & 1 << 3 | 2 >> 1, "\x41\65", [[a[[b]]c]]

#!/usr/bin/vlua
--[[ long
 comment ]] local function f(a, ...) return arg.n end
repeat local x = 1 until x
while true do break end

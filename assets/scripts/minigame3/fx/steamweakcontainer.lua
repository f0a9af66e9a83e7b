-- The thin sigh of a line let through, out of the chimney's mouth.
CreateFx{ x = 0, y = 0, spec = "minigame3/fx/steam.lua" }

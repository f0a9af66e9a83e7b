-- The thick plume of a pressed line, out of the chimney's mouth.
CreateFx{ x = 0, y = 0, spec = "minigame3/fx/steam.lua" }

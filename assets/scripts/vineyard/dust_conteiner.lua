-- Dust of the dry soil along a row.
CreateFx{ x = -30, y = -60, spec = "minigame1/fx/dust.lua" }
CreateFx{ x = 30, y = 60, spec = "minigame1/fx/dust.lua" }

-- Water over a row: three streams of drops along the bed, from its top
-- down to its foot; they fall while the worker pours (gActive).
CreateFx{ x = -52, y = -104, spec = "minigame1/fx/water.lua" }
CreateFx{ x = 0, y = 0, spec = "minigame1/fx/water.lua" }
CreateFx{ x = 52, y = 104, spec = "minigame1/fx/water.lua" }

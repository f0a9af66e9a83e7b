-- Pruning a row: a fine green mist over the cut vines, along the bed.
CreateFx{ x = -40, y = -150, spec = "minigame1/fx/pesticide.lua" }
CreateFx{ x = 10, y = -50, spec = "minigame1/fx/pesticide.lua" }
CreateFx{ x = 60, y = 50, spec = "minigame1/fx/pesticide.lua" }

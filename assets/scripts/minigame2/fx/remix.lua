-- Sparkles over the table as it settles after a shake.
CreateFx{ x = 0, y = 0, layer = 0, spec = "minigame2/fx/sparkles.lua" }

-- The table swings right: leaves blow off its right edge.
CreateFx{ x = 0, y = 0, layer = 0, spec = "minigame2/fx/leaves.lua" }

-- The table swings back: leaves blow off its lower left corner.
CreateFx{ x = 0, y = 0, layer = 0, spec = "minigame2/fx/leaves.lua" }

-- A grape's seeds in the inventory tab; the tooltip counts seeds.
dofile( "scripts/gui/supplyrows.lua" )
LotRow{ tooltip = GrapeTooltipWindow, y = 4 }

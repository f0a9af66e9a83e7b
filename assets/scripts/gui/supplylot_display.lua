-- A supply in the inventory tab.
dofile( "scripts/gui/supplyrows.lua" )
LotRow{ tooltip = SupplyTooltipWindow, y = 6 }

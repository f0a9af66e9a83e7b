-- A supply's offer in the supplier's stock list.
dofile( "scripts/gui/supplyrows.lua" )
DealRow{ tooltip = SupplyTooltipWindow, x = 20, amount = "amount_supply" }

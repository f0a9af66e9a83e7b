-- A grape's offer in the supplier's stock list; its tooltip counts seeds.
dofile( "scripts/gui/supplyrows.lua" )
DealRow{ tooltip = GrapeTooltipWindow, x = 29, amount = "amount_seed" }

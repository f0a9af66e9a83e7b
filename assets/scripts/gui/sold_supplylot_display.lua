-- A supply in the supplier's cart.
dofile( "scripts/gui/supplyrows.lua" )
SoldRow{ x = 6, button = "return_supply" }

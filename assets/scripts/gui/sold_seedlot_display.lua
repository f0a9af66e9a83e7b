-- A grape in the supplier's cart: the row puts the bunch inside the picture.
dofile( "scripts/gui/supplyrows.lua" )
SoldRow{ x = 16, button = "return_seed" }

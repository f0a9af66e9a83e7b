-- A supply of the blend on a winery's page.
dofile( "scripts/gui/wineries_ingredient.lua" )
IngredientRow( "supply", SupplyTooltipWindow )

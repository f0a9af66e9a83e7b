-- One unit of a supply that a bottle of the blend uses: the supply's
-- picture, which shows the best price seen for it when the mouse rests on
-- it. The program gives the picture. Until the game knows the supplies'
-- tooltip the picture stands alone.
local picture = Bitmap{ name = "supply_image", alpha = true, x = 0, y = 0 }

if SupplyTooltipWindow then
	MakeDialog{ SupplyTooltipWindow{ name = "supply_tooltip", x = 0, y = 0, picture } }
else
	MakeDialog{ picture }
end

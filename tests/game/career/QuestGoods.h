// A Lua function for tests of the guild's requests: GiveGoodsOf(name) gives a
// request's goods (its table's "goods") to the player, as making the wine,
// buying or earning them would.
#pragma once

inline constexpr char kGiveGoods[] = R"(
function GiveGoodsOf( name )
  local goods = _G[ name ].goods
  for i = 1, table.getn( goods ) do
    local g = goods[ i ]
    if g.wine then GiveWine( g.wine, g.class, g.count )
    elseif g.seed then GiveSeed( g.seed, g.count )
    elseif g.supply then GiveSupply( g.supply, g.count )
    else GiveMoney( g.money ) end
  end
end
)";

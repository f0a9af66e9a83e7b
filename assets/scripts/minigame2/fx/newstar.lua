-- A star is earned: gold stars burst in a ring from its slot and drift out,
-- paling as they go. The board moves the effect to the new star's slot and
-- raises gQuantity by the number of stars to throw.
RequireVelocity()
pLife = Allocate( 1 )
SetNumParticles( 80 )
SetTexture( "fx/star.png" )
SetBlendMode( kBlendNormal )

local kLifetime = 1.1
gQuantity = 0

pPosition:Init( dLocus )
pVelocity:Init( fRange( Vec2( -220, -200 ), Vec2( 220, 220 ) ) )
pScale:Init( fRange( 0.6, 1.3 ) )
pColor:Init( Color( 1, 1, 1, 1 ) )

pPosition:Anim( pPosition + pVelocity * fTimeScale( 1 ) )
pVelocity:Anim( pVelocity * 0.95 )
pLife:Anim( pLife + fTimeScale( 1 ) )
pColor:Anim( fAlpha( pColor, fFade( pLife, 1, 0.6, 1, 0.4, 0 ) ) )
Anim( fExpire( fLess( kLifetime, pLife ) ) )

function Update( seconds )
  if gQuantity > 0 then
    CreateParticles( gQuantity )
    gQuantity = 0
  end
end

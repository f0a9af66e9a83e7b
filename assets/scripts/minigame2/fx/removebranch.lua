-- A vine twig snaps: splinters of wood fly up where it was cleared and fall
-- back. The effect lives as long as the table; the board moves it to each
-- cleared twig and raises gQuantity there.
RequireVelocity()
pLife = Allocate( 1 )
SetNumParticles( 96 )
SetTexture( "minigame2/fx/splinter.png" )
SetBlendMode( kBlendNormal )
SetUpGravity( 700 )

local kLifetime = 0.75
gQuantity = 0

pPosition:Init( dLocus + fRange( Vec2( -12, -12 ), Vec2( 12, 12 ) ) )
pVelocity:Init( dUp * fRange( 160, 320 ) + fRange( Vec2( -140, 0 ), Vec2( 140, 0 ) ) )
pScale:Init( fRange( 0.6, 1.2 ) )
pColor:Init( Color( 1, 1, 1, 1 ) )

pPosition:Anim( pPosition + pVelocity * fTimeScale( 1 ) )
pLife:Anim( pLife + fTimeScale( 1 ) )
pColor:Anim( fAlpha( pColor, fFade( pLife, 1, 0.55, 1, 0.2, 0 ) ) )
Anim( fExpire( fLess( kLifetime, pLife ) ) )

function Update( seconds )
  if gQuantity > 0 then
    CreateParticles( 10 * gQuantity )
    gQuantity = 0
  end
end

-- A dry leaf crumbles: a puff of gold-brown flakes bursts where the leaf was
-- cleared and settles as it fades. The effect lives as long as the table;
-- the board moves it to each cleared leaf and raises gQuantity there.
RequireVelocity()
pLife = Allocate( 1 )
SetNumParticles( 96 )
SetTexture( "minigame2/fx/flake.png" )
SetBlendMode( kBlendNormal )
SetUpGravity( -260 )

local kLifetime = 0.7
gQuantity = 0

pPosition:Init( dLocus + fRange( Vec2( -16, -16 ), Vec2( 16, 16 ) ) )
pVelocity:Init( fRange( Vec2( -150, -170 ), Vec2( 150, 40 ) ) )
pScale:Init( fRange( 0.5, 1.1 ) )
pColor:Init( Color( 1, 1, 1, 1 ) )

pPosition:Anim( pPosition + pVelocity * fTimeScale( 1 ) )
pVelocity:Anim( pVelocity * 0.96 )
pLife:Anim( pLife + fTimeScale( 1 ) )
pColor:Anim( fAlpha( pColor, fFade( pLife, 1, 0.4, 1, 0.3, 0 ) ) )
Anim( fExpire( fLess( kLifetime, pLife ) ) )

function Update( seconds )
  if gQuantity > 0 then
    CreateParticles( 12 * gQuantity )
    gQuantity = 0
  end
end

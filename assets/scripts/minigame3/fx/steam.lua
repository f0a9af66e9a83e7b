-- Steam puffed from the press's chimney: soft white clouds that rise, swell
-- and thin out. The effect waits for its events: the board sets nParticles
-- (a thick plume when a line is pressed, a thin sigh when one is let
-- through) and the clouds go out at once.
RequireVelocity()
pLife = Allocate( 1 )
SetNumParticles( 120 )
SetTexture( "minigame3/fx/puff.png" )
SetBlendMode( kBlendNormal )

local kLifetime = 1.6

nParticles = 0

pPosition:Init( dLocus + fRange( Vec2( -8, -4 ), Vec2( 8, 4 ) ) )
pVelocity:Init( dUp * fRange( 70, 150 ) + fRange( Vec2( -30, 0 ), Vec2( 45, 0 ) ) )
pScale:Init( fRange( 0.35, 0.6 ) )
pColor:Init( Color( 1, 1, 1, 0 ) )

pPosition:Anim( pPosition + pVelocity * fTimeScale( 1 ) )
pScale:Anim( pScale + fTimeScale( 0.7 ) )
pLife:Anim( pLife + fTimeScale( 1 ) )
pColor:Anim( fAlpha( pColor, fFade( pLife, 0, 0.1, 0.85, 0.5, 0.5, 1.6, 0 ) ) )
Anim( fExpire( fLess( kLifetime, pLife ) ) )

function Update( seconds )
  if nParticles > 0 then
    CreateParticles( nParticles )
    nParticles = 0
  end
end

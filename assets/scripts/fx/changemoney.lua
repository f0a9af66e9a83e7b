-- Money comes in: a handful of gold coins leaps up out of the money tiles
-- (the effect stands on their middle), tumbles back under gravity and fades.
-- The HUD plays the sparkle sound as it starts the effect.
RequireVelocity()
pLife = Allocate( 1 )
SetNumParticles( 32 )
SetTexture( "fx/coin.png" )
SetBlendMode( kBlendNormal )
SetUpGravity( 620 )

local kLifetime = 1.1

pPosition:Init( dLocus + fRange( Vec2( -55, -9 ), Vec2( 55, 9 ) ) )
pVelocity:Init( dUp * fRange( 240, 380 ) + fRange( Vec2( -110, 0 ), Vec2( 70, 0 ) ) )
pScale:Init( fRange( 0.7, 1.15 ) )
pColor:Init( Color( 1, 1, 1, 1 ) )

pPosition:Anim( pPosition + pVelocity * fTimeScale( 1 ) )
pLife:Anim( pLife + fTimeScale( 1 ) )
pColor:Anim( fAlpha( pColor, fFade( pLife, 1, 0.75, 1, 0.35, 0 ) ) )
Anim( fExpire( fLess( kLifetime, pLife ) ) )

local burst = true
local over = NewTimeout( kLifetime + 0.1 )

function Update( seconds )
  if burst then
    CreateParticles( 20 )
    burst = false
  end
  if over( seconds ) then
    Done()
  end
end

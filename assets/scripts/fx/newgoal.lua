-- A new goal: gold stars burst in a ring from the goals tab (the effect
-- stands on it) and drift out, turning pale as they go; the sound rings with
-- the burst.
RequireVelocity()
pLife = Allocate( 1 )
SetNumParticles( 32 )
SetTexture( "fx/star.png" )
SetBlendMode( kBlendNormal )

local kLifetime = 1.0

pPosition:Init( dLocus )
pVelocity:Init( dUp * fRange( 40, 210 ) + fRange( Vec2( -170, 0 ), Vec2( 170, 0 ) ) )
pScale:Init( fRange( 0.6, 1.2 ) )
pColor:Init( Color( 1, 1, 1, 1 ) )

pPosition:Anim( pPosition + pVelocity * fTimeScale( 1 ) )
pVelocity:Anim( pVelocity * 0.97 )
pLife:Anim( pLife + fTimeScale( 1 ) )
pColor:Anim( fAlpha( pColor, fFade( pLife, 1, 0.6, 1, 0.4, 0 ) ) )
Anim( fExpire( fLess( kLifetime, pLife ) ) )

local burst = true
local over = NewTimeout( kLifetime + 0.1 )

function Update( seconds )
  if burst then
    CreateParticles( 16 )
    burst = false
    if PlaySound then
      PlaySound()
    end
  end
  if over( seconds ) then
    Done()
  end
end

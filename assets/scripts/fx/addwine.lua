-- Wine goes into the cellar: bright sparkles rise from the inventory tab
-- (the effect stands on it) like bubbles in a glass, and the sound rings as
-- the first ones appear.
RequireVelocity()
pLife = Allocate( 1 )
SetNumParticles( 48 )
SetTexture( "fx/sparkle.png" )
SetBlendMode( kBlendAdditiveAlpha )

local kLifetime = 1.2
local kSpawnSeconds = 0.5

pPosition:Init( dLocus + fRange( Vec2( -65, -7 ), Vec2( 65, 7 ) ) )
pVelocity:Init( dUp * fRange( 80, 150 ) + fRange( Vec2( -18, 0 ), Vec2( 18, 0 ) ) )
pScale:Init( fRange( 0.6, 1.4 ) )
pColor:Init( Color( 1, 0.92, 0.7, 0 ) )

pPosition:Anim( pPosition + pVelocity * fTimeScale( 1 ) )
pLife:Anim( pLife + fTimeScale( 1 ) )
pColor:Anim( fAlpha( pColor, fFade( pLife, 0, 0.15, 1, 0.6, 0.8, 0.45, 0 ) ) )
Anim( fExpire( fLess( kLifetime, pLife ) ) )

local generator = NewParticleGenerator()
local spawning = NewTimeout( kSpawnSeconds )
local over = NewTimeout( kSpawnSeconds + kLifetime + 0.1 )
local rang = false

function Update( seconds )
  if not spawning( seconds ) then
    CreateParticles( generator( 70, seconds * 1000 ) )
  end
  if not rang and PlaySound then
    PlaySound()
    rang = true
  end
  if over( seconds ) then
    Done()
  end
end

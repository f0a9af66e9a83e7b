-- Drops from the watering can: while gActive holds they fall on the soil
-- below the effect, each fading as it lands.
gActive = false
RequireVelocity()
pLife = Allocate( 1 )
SetNumParticles( 48 )
SetTexture( "minigame1/fx/drop.png" )
SetBlendMode( kBlendNormal )

local kLifetime = 0.55

pPosition:Init( dLocus + fRange( Vec2( -24, -34 ), Vec2( 24, -14 ) ) )
pVelocity:Init( fRange( Vec2( -12, 150 ), Vec2( 12, 230 ) ) )
pScale:Init( fRange( 0.6, 1.1 ) )
pColor:Init( Color( 1, 1, 1, 0 ) )

pPosition:Anim( pPosition + pVelocity * fTimeScale( 1 ) )
pLife:Anim( pLife + fTimeScale( 1 ) )
pColor:Anim( fAlpha( pColor, fFade( pLife, 0, 0.08, 1, 0.35, 0.9, 0.12, 0 ) ) )
Anim( fExpire( fLess( kLifetime, pLife ) ) )

local generator = NewParticleGenerator()

function Update( seconds )
  if gActive then
    CreateParticles( generator( 50, seconds * 1000 ) )
  end
end

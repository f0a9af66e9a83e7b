-- The spray after pruning: while gActive holds, soft green puffs drift up
-- from the vines and thin out.
gActive = false
RequireVelocity()
pLife = Allocate( 1 )
SetNumParticles( 40 )
SetTexture( "minigame1/fx/mist.png" )
SetBlendMode( kBlendNormal )

local kLifetime = 1.2

pPosition:Init( dLocus + fRange( Vec2( -30, -12 ), Vec2( 30, 12 ) ) )
pVelocity:Init( dUp * fRange( 10, 35 ) + fRange( Vec2( -18, 0 ), Vec2( 18, 0 ) ) )
pScale:Init( fRange( 0.8, 1.8 ) )
pColor:Init( Color( 1, 1, 1, 0 ) )

pPosition:Anim( pPosition + pVelocity * fTimeScale( 1 ) )
pLife:Anim( pLife + fTimeScale( 1 ) )
pColor:Anim( fAlpha( pColor, fFade( pLife, 0, 0.25, 0.75, 0.6, 0.5, 0.35, 0 ) ) )
Anim( fExpire( fLess( kLifetime, pLife ) ) )

local generator = NewParticleGenerator()

function Update( seconds )
  if gActive then
    CreateParticles( generator( 24, seconds * 1000 ) )
  end
end

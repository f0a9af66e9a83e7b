-- Dust of dry soil: while gActive holds, pale puffs rise and drift off.
gActive = false
RequireVelocity()
pLife = Allocate( 1 )
SetNumParticles( 24 )
SetTexture( "minigame1/fx/dust.png" )
SetBlendMode( kBlendNormal )

local kLifetime = 1.4

pPosition:Init( dLocus + fRange( Vec2( -26, -8 ), Vec2( 26, 8 ) ) )
pVelocity:Init( dUp * fRange( 8, 24 ) + fRange( Vec2( 4, 0 ), Vec2( 22, 0 ) ) )
pScale:Init( fRange( 0.7, 1.5 ) )
pColor:Init( Color( 1, 1, 1, 0 ) )

pPosition:Anim( pPosition + pVelocity * fTimeScale( 1 ) )
pLife:Anim( pLife + fTimeScale( 1 ) )
pColor:Anim( fAlpha( pColor, fFade( pLife, 0, 0.3, 0.7, 0.7, 0.5, 0.4, 0 ) ) )
Anim( fExpire( fLess( kLifetime, pLife ) ) )

local generator = NewParticleGenerator()

function Update( seconds )
  if gActive then
    CreateParticles( generator( 10, seconds * 1000 ) )
  end
end

-- Gold sparkles over the table while it settles after a shake: the remix's
-- container sets nParticles at each step; a fifth of them rise at once.
RequireVelocity()
pLife = Allocate( 1 )
SetNumParticles( 48 )
SetTexture( "fx/sparkle.png" )
SetBlendMode( kBlendNormal )

local kLifetime = 0.8
nParticles = 0

pPosition:Init( dLocus + fRange( Vec2( -300, -260 ), Vec2( 300, 260 ) ) )
pVelocity:Init( fRange( Vec2( -20, -70 ), Vec2( 20, -20 ) ) )
pScale:Init( fRange( 0.5, 1.1 ) )
pColor:Init( Color( 1, 1, 1, 1 ) )

pPosition:Anim( pPosition + pVelocity * fTimeScale( 1 ) )
pLife:Anim( pLife + fTimeScale( 1 ) )
pColor:Anim( fAlpha( pColor, fFade( pLife, 1, 0.3, 1, 0.5, 0 ) ) )
Anim( fExpire( fLess( kLifetime, pLife ) ) )

function Update( seconds )
  if nParticles > 0 then
    CreateParticles( nParticles / 5 + 1 )
    nParticles = 0
  end
end

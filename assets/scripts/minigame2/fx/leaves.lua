-- Vine leaves blown off the shaken table. A container holds the effect and
-- sets nParticles at each step of the shake: that many leaves fly out,
-- scattering from the table's edge, and fade.
RequireVelocity()
pLife = Allocate( 1 )
SetNumParticles( 64 )
SetTexture( "minigame2/fx/leafbit.png" )
SetBlendMode( kBlendNormal )
SetUpGravity( 120 )

local kLifetime = 1.2
nParticles = 0

pPosition:Init( dLocus + fRange( Vec2( -30, -120 ), Vec2( 30, 120 ) ) )
pVelocity:Init( fRange( Vec2( -220, -120 ), Vec2( 220, 40 ) ) )
pScale:Init( fRange( 0.6, 1.2 ) )
pColor:Init( Color( 1, 1, 1, 1 ) )

pPosition:Anim( pPosition + pVelocity * fTimeScale( 1 ) )
pVelocity:Anim( pVelocity * 0.98 )
pLife:Anim( pLife + fTimeScale( 1 ) )
pColor:Anim( fAlpha( pColor, fFade( pLife, 1, 0.5, 1, 0.5, 0 ) ) )
Anim( fExpire( fLess( kLifetime, pLife ) ) )

function Update( seconds )
  if nParticles > 0 then
    CreateParticles( nParticles )
    nParticles = 0
  end
end

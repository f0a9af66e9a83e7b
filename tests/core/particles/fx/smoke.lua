-- A puff of smoke: for one second particles rise from around the emitter,
-- drift apart, grow and fade out over a second and a half; the effect is
-- done once the last one has gone.
RequireVelocity()
pLife = Allocate(1)
-- The capacity comes after the members: records are made that size.
SetNumParticles(40)
SetTexture("puff.png")
SetBlendMode(kBlendNormal)

pPosition:Init(f2dRadius(4))
pVelocity:Init(fRange(Vec2(-8, -40), Vec2(8, -25)))
pScale:Init(fRange(0.5, 0.8))
pColor:Init(Color(0.85, 0.85, 0.8, 0.8))

pPosition:Anim(pPosition + pVelocity * fTimeScale(1))
pScale:Anim(pScale + fTimeScale(0.6))
pLife:Anim(pLife + fTimeScale(1))
pColor:Anim(fAlpha(pColor, fFade(pLife, 0.8, 1.5, 0)))
Anim(fExpire(fLess(1.5, pLife)))
SetUpGravity(10)

local generator = NewParticleGenerator()
local emitting = NewTimeout(1)

function Update(seconds)
  if not emitting(seconds) then
    CreateParticles(generator(20, seconds * 1000))
  elseif GetParticleCount() == 0 then
    Done()
  end
end

-- A burst of sparks: a dozen bright flecks thrown up and out, falling back
-- under gravity and cooling through the frames of a small animation (white,
-- orange, red) as they fade; done once the last has gone.
RequireVelocity()
pLife = Allocate(1)
SetNumParticles(30)
SetTexture("spark.xml")
SetBlendMode(kBlendAdditiveAlpha)

pPosition:Init(f2dRadius(2))
pVelocity:Init(f2dRadius(50) + Vec2(0, -45))
pColor:Init(Color(1, 0.95, 0.8, 1))

pPosition:Anim(pPosition + pVelocity * fTimeScale(1))
pLife:Anim(pLife + fTimeScale(1))
pFrame:Anim(pLife * 6)
pColor:Anim(fAlpha(pColor, fFade(pLife, 1, 0.5, 0.2)))
Anim(fExpire(fLess(0.5, pLife)))
SetUpGravity(150)

local burst = true

function Update(seconds)
  if burst then
    CreateParticles(12)
    burst = false
  elseif GetParticleCount() == 0 then
    Done()
  end
end

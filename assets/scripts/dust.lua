-- Dust over the title screen: warm motes of pollen drift slowly through the
-- evening light, each fading in, floating a while and fading out again, so
-- that a few dozen are always in the air.
RequireVelocity()
pLife = Allocate(1)
-- The capacity comes after the members: records are made that size.
SetNumParticles(64)
SetTexture("gui/mainmenu/dust.png")
SetBlendMode(kBlendAdditiveAlpha)

local kLifetime = 12

pPosition:Init(fRange(Vec2(-20, 0), Vec2(1000, 740)))
pVelocity:Init(fRange(Vec2(-4, -9), Vec2(12, 3)))
pScale:Init(fRange(0.35, 1.0))
pColor:Init(Color(1, 0.93, 0.75, 0))

pPosition:Anim(pPosition + pVelocity * fTimeScale(1))
pLife:Anim(pLife + fTimeScale(1))
pColor:Anim(fAlpha(pColor, fFade(pLife, 0, 3, 0.55, 6, 0.55, 3, 0)))
Anim(fExpire(fLess(kLifetime, pLife)))

local generator = NewParticleGenerator()

-- About four new motes a second keep some forty in the air.
function Update(seconds)
  CreateParticles(generator(4, seconds * 1000))
end

-- The animation script library: what an animation's script calls to show
-- its frames. Each animated sprite runs it in its own script state, beside
-- the sprite's native functions (SetCurrentFrame, WaitLuaNextFrame, Die,
-- Pause, IsPlaying, Load, GetScript, SetAlpha, SetLayer, RemoveSprite,
-- Random). Frame numbers in lists count from 1.

alpha = 1
alphadelta = 0
alphacount = 0

-- How long each frame that frames and showFrame show stays, in ms.
local frameDelay = 16

function delay( ms )
  frameDelay = ms
end

function pause( ms )
  WaitLuaNextFrame( ms )
end

function showFrame()
  WaitLuaNextFrame( frameDelay )
end

-- A fade runs one step with each frame that frames shows.
function fadeout( n )
  alphadelta = -alpha / n
  alphacount = n
end

function fadein( n )
  alphadelta = ( 1 - alpha ) / n
  alphacount = n
end

function setAlpha( a )
  alpha = a
  SetAlpha( a )
end

function frames( list )
  count = table.getn( list )
  for i = 1, count do
    frame = list[i]
    if alphacount ~= 0 then
      alpha = alpha + alphadelta
      SetAlpha( alpha )
      alphacount = alphacount - 1
      if alphacount == 0 then
        alphadelta = 0
      end
    end
    SetCurrentFrame( frame - 1 )
    WaitLuaNextFrame( frameDelay )
  end
end

function loop( n, list )
  for i = 1, n do
    frames( list )
  end
end

-- run{ name, image = ..., mask = ..., anim = ... }: loads another animation
-- and runs its entry function (DoAnim unless named) in this coroutine.
function run( t )
  local image = t.image or ""
  local mask = t.mask or ""
  local anim = t.anim or "DoAnim"
  if Load( t[1], image, mask ) then
    local entry = loadstring( GetScript() .. "; " .. anim .. "()" )
    if entry then
      entry()
    end
  end
end

function die()
  Die()
end

function halt()
  Pause( true, -1 )
end

function isPlaying( depth )
  return IsPlaying( depth or -1 )
end

function endReferences()
end

function stop( depth )
  Pause( true, depth or -1 )
end

function random( a, b )
  return Random( a, b )
end

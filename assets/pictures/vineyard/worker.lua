-- The worker with @TOOL@. Frames: 1-6 walking right, 7 standing right,
-- 8-11 working right, 12-17 walking left, 18 standing left, 19-22 working
-- left. The game moves him along the path (Left, Right); the script moves
-- him into the shed and along the row with the step callbacks, and tells
-- the row when the work starts and when it is done.
local kWorkSound = "@SOUND@"
local kOpenSound = "@OPEN@"
local kCloseSound = "@CLOSE@"
local kFacing = @FACING@
local kDepth = @DEPTH@
local kLoops = @LOOPS@

local walkRight = {1, 2, 3, 4, 5, 6}
local walkLeft = {12, 13, 14, 15, 16, 17}
local standRight, standLeft = 7, 18
local workRight = {8, 9, 10, 11}
local workLeft = {19, 20, 21, 22}

local function Walk(list)
  setAlpha(1)
  delay(70)
  while true do
    frames(list)
    PlaySound("step")
  end
end

-- count steps, each a frame of the walk.
local function Steps(step, list, count)
  delay(55)
  local k = 1
  for i = 1, count do
    step()
    frames{list[k]}
    k = k + 1
    if k == 7 then
      k = 1
      PlaySound("step")
    end
  end
end

local function Sound(name)
  if name ~= "" then
    PlaySound(name)
  end
end

function Right()
  Walk(walkRight)
end

function Left()
  Walk(walkLeft)
end

function Stop()
  setAlpha(1)
  delay(16)
  frames{standRight}
end

function Work()
  setAlpha(1)
  Steps(StepDown, walkRight, kDepth)
  TaskStarted()
  Sound(kOpenSound)
  delay(150)
  local work = workRight
  if kFacing == -1 then
    work = workLeft
  end
  for i = 1, kLoops do
    Sound(kWorkSound)
    frames(work)
  end
  Sound(kCloseSound)
  TaskFinished()
  Steps(StepUp, walkLeft, kDepth)
  delay(16)
  frames{standRight}
end

function EnterToolShed()
  setAlpha(1)
  Steps(StepUp, walkLeft, 6)
  delay(60)
  fadeout(6)
  frames{standLeft, standLeft, standLeft, standLeft, standLeft, standLeft}
  delay(350)
  frames{standLeft}
end

function LeaveToolShed()
  setAlpha(0)
  fadein(6)
  Steps(StepDown, walkRight, 6)
  delay(16)
  frames{standRight}
end
